// The handlers of the script operators and built-in functions: each reads its
// operands from the value stack, computes one 32-bit value with wrap-around
// arithmetic and pushes it. The compiler runs the same handlers to fold
// constant operands.
#pragma once

struct ArgCursor;

namespace cmd {
void OPstmtEnd(ArgCursor* c);  // ";": discards whatever the statement left on the stack
void OPpass(ArgCursor* c);     // "(" and unary "+": the first operand unchanged (0 when none)
void OPadd(ArgCursor* c);      // "[" and two-operand "+"
void OPbitNot(ArgCursor* c);   // "~"
void OPnot(ArgCursor* c);      // "!"
void OPneg(ArgCursor* c);      // unary "-" (the smallest value stays)
void OPlocalRef(ArgCursor* c);   // "@@": reference to a local cell
void OPglobalRef(ArgCursor* c);  // "@": reference to a global cell
void OPmul(ArgCursor* c);
void OPdiv(ArgCursor* c);      // truncated toward zero; by 0 gives 0, INT_MIN / -1 gives INT_MIN
void OPmod(ArgCursor* c);      // sign of a; by 0 gives 0, INT_MIN % -1 gives 0
void OPsub(ArgCursor* c);
void OPshl(ArgCursor* c);      // "<<" and "%BitSHL(": count modulo 32
void OPshr(ArgCursor* c);      // ">>": arithmetic, count modulo 32
void OPle(ArgCursor* c);
void OPlt(ArgCursor* c);
void OPge(ArgCursor* c);
void OPgt(ArgCursor* c);
void OPeq(ArgCursor* c);
void OPne(ArgCursor* c);
void OPand(ArgCursor* c);
void OPxor(ArgCursor* c);
void OPor(ArgCursor* c);
void OPlogAnd(ArgCursor* c);   // both operands are always evaluated
void OPlogOr(ArgCursor* c);
void OPassign(ArgCursor* c);   // "=": stores b into the cell its left operand names, pushes b
void FNmouseX(ArgCursor* c);
void FNmouseY(ArgCursor* c);
void FNmouseBL(ArgCursor* c);
void FNmouseBR(ArgCursor* c);
void FNrandom(ArgCursor* c);   // RNDrand(n), n unsigned
void FNrandom2(ArgCursor* c);  // the counted Mersenne Twister draw modulo n
void FNainbox(ArgCursor* c);   // mouse inside x <= mx < x + w, y <= my < y + h
void FNfileFlag(ArgCursor* c); // always 0
void FNpadAll(ArgCursor* c);
void FNbitMask(ArgCursor* c);  // a and not b
void FNsinMul(ArgCursor* c);   // MATHsin(angle) * r / 65536
void FNcosMul(ArgCursor* c);
void FNang(ArgCursor* c);      // direction of (x, y) in 65536 units per turn
void FNdist(ArgCursor* c);     // length of (x, y), truncated
void FNsqrt(ArgCursor* c);     // square root, 0 below 0
void FNbitShr(ArgCursor* c);   // logical shift right, count modulo 32
}  // namespace cmd
