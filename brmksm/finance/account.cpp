#include "brmksm/finance/account.h"

namespace brmk::brmksm {

Account AccountOf(const QxUserFields& qx) {
  return {qx.total_money_received, qx.money_used, qx.cost_per_hour, qx.hours_used, qx.last_payment};
}

void StoreAccount(const Account& account, QxUserFields& qx) {
  qx.total_money_received = account.total_received;
  qx.money_used = account.money_used;
  qx.cost_per_hour = account.cost_per_hour;
  qx.hours_used = account.hours_used;
  qx.last_payment = account.last_payment;
}

float Balance(const Account& account) {
  return account.total_received - account.money_used;
}

float HoursAvailable(const Account& account) {
  // A cost of 0 would divide by zero, and a negative one is no cost: the hours are 0.
  if (!(account.cost_per_hour > 0)) {
    return 0;
  }
  const float hours = Balance(account) / account.cost_per_hour;
  return hours > 0 ? hours : 0;
}

float DaysBeforeExpired(const Account& account) {
  return HoursAvailable(account) / 24;
}

}  // namespace brmk::brmksm
