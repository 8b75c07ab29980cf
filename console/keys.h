#pragma once
// Key codes as GetKey returns them: the character code of an ordinary key, or minus the BIOS
// scan code of an extended key (one whose character code is 0).

namespace brmk::key {

inline constexpr int kNone = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kCtrlK = 11;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kSpace = 32;
inline constexpr int kCtrlC = 3;
inline constexpr int kCtrlR = 18;
inline constexpr int kCtrlT = 20;
inline constexpr int kCtrlU = 21;
inline constexpr int kCtrlY = 25;

inline constexpr int kShiftTab = -15;
inline constexpr int kF1 = -59;  // F1..F10 are -59..-68
inline constexpr int kF2 = -60;
inline constexpr int kF3 = -61;
inline constexpr int kF4 = -62;
inline constexpr int kF5 = -63;
inline constexpr int kF6 = -64;
inline constexpr int kF7 = -65;
inline constexpr int kF8 = -66;
inline constexpr int kF9 = -67;
inline constexpr int kF10 = -68;
inline constexpr int kHome = -71;
inline constexpr int kUp = -72;
inline constexpr int kPgUp = -73;
inline constexpr int kLeft = -75;
inline constexpr int kRight = -77;
inline constexpr int kEnd = -79;
inline constexpr int kDown = -80;
inline constexpr int kPgDn = -81;
inline constexpr int kIns = -82;
inline constexpr int kDel = -83;
inline constexpr int kShiftF1 = -84;  // Shift+F1..F10 are -84..-93
inline constexpr int kCtrlF1 = -94;   // Ctrl+F1..F10 are -94..-103
inline constexpr int kAltF1 = -104;   // Alt+F1..F10 are -104..-113
inline constexpr int kCtrlLeft = -115;
inline constexpr int kCtrlRight = -116;
inline constexpr int kCtrlEnd = -117;
inline constexpr int kCtrlPgDn = -118;
inline constexpr int kCtrlHome = -119;
inline constexpr int kAlt1 = -120;  // Alt+1..Alt+9 are -120..-128
inline constexpr int kAlt0 = -129;
inline constexpr int kAltMinus = -130;
inline constexpr int kAltEquals = -131;
inline constexpr int kCtrlPgUp = -132;
inline constexpr int kF11 = -133;
inline constexpr int kF12 = -134;
inline constexpr int kShiftF11 = -135;
inline constexpr int kShiftF12 = -136;
inline constexpr int kCtrlF11 = -137;
inline constexpr int kCtrlF12 = -138;
inline constexpr int kAltF11 = -139;
inline constexpr int kAltF12 = -140;
inline constexpr int kCtrlUp = -141;
inline constexpr int kCtrlDown = -145;
inline constexpr int kCtrlIns = -146;
inline constexpr int kCtrlDel = -147;
inline constexpr int kAltHome = -151;
inline constexpr int kAltUp = -152;
inline constexpr int kAltPgUp = -153;
inline constexpr int kAltLeft = -155;
inline constexpr int kAltRight = -157;
inline constexpr int kAltEnd = -159;
inline constexpr int kAltDown = -160;
inline constexpr int kAltPgDn = -161;
inline constexpr int kAltIns = -162;
inline constexpr int kAltDel = -163;

// Alt+letter: minus the scan code of the letter's key.
inline constexpr int kAltQ = -16;
inline constexpr int kAltW = -17;
inline constexpr int kAltE = -18;
inline constexpr int kAltR = -19;
inline constexpr int kAltT = -20;
inline constexpr int kAltY = -21;
inline constexpr int kAltU = -22;
inline constexpr int kAltI = -23;
inline constexpr int kAltO = -24;
inline constexpr int kAltP = -25;
inline constexpr int kAltA = -30;
inline constexpr int kAltS = -31;
inline constexpr int kAltD = -32;
inline constexpr int kAltF = -33;
inline constexpr int kAltG = -34;
inline constexpr int kAltH = -35;
inline constexpr int kAltJ = -36;
inline constexpr int kAltK = -37;
inline constexpr int kAltL = -38;
inline constexpr int kAltZ = -44;
inline constexpr int kAltX = -45;
inline constexpr int kAltC = -46;
inline constexpr int kAltV = -47;
inline constexpr int kAltB = -48;
inline constexpr int kAltN = -49;
inline constexpr int kAltM = -50;

// The code of Alt with a letter (either case), or 0 for another character.
int AltLetter(char letter);
// The code of F1..F10 (n = 1..10) with no modifier, Shift, Ctrl or Alt; 0 for another n.
int FunctionKey(int n);
int ShiftFunctionKey(int n);
int CtrlFunctionKey(int n);
int AltFunctionKey(int n);

}  // namespace brmk::key
