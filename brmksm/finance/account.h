#pragma once
// A user's on-line time account, as QXUSERS.INF holds it, and the values derived from it.

#include "brmksm/records/qxusers_record.h"

namespace brmk::brmksm {

struct Account {
  float total_received = 0;
  float money_used = 0;
  float cost_per_hour = 0;
  float hours_used = 0;
  int last_payment = 0;  // day number; 0 or below: none
};

Account AccountOf(const QxUserFields& qx);
// Puts the five values back into the QXUSERS.INF fields.
void StoreAccount(const Account& account, QxUserFields& qx);

// Total received less money used (negative when more was used than received).
float Balance(const Account& account);
// The balance divided by the cost per hour, in single precision; 0 when that is negative or
// when there is no cost to divide by.
float HoursAvailable(const Account& account);
// The hours available divided by 24.
float DaysBeforeExpired(const Account& account);

}  // namespace brmk::brmksm
