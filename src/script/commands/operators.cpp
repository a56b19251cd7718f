// Operators and built-in functions of the script expressions, run by the
// interpreter and, for constant operands, by the compiler's folding.
#include "script/commands/operators.h"

#include <cmath>

#include "host/numeric.h"
#include "platform/window/input.h"
#include "script/shared/random.h"
#include "script/shared/registers.h"
#include "script/shared/trig.h"
#include "script/vm.h"
#include "script/vm_operations.h"


namespace {

// Runs the script operators and functions as small handlers that take their operands through the
// cursor and push one result back, except the statement end, which empties the stack. Integer
// operands come through arg, which yields 0 when the read leaves its variable alone. The binary
// and unary helpers take either a VmOperation, worked out by VMoperate, or a callable for sums
// done here. OPpass and OPassign read raw entries instead, because a reference must survive the
// read. Mouse and button functions only look at the input state in gInput.
int32_t arg(ArgCursor* c) {
    int32_t v = 0;
    VMargInt(c, &v);
    return v;
}

// Two operands read in written order, one result pushed.
template <typename F>
void binary(ArgCursor* c, F f) {
    // Two statements fix the reading order; as arguments of one call, C++ could read them in
    // either order and 7 - 2 might become 2 - 7.
    const int32_t a = arg(c);
    const int32_t b = arg(c);
    VMpushInt(c, f(a, b));
}

// A VmOperation argument picks this overload over the equally good template, while lambdas can
// match only the template.
void binary(ArgCursor* c, VmOperation op) {
    const int32_t a = arg(c);
    const int32_t b = arg(c);
    VMpushInt(c, VMoperate(op, a, b));
}

template <typename F>
void unary(ArgCursor* c, F f) {
    VMpushInt(c, f(arg(c)));
}

// The 0 fills the second operand, which these one-operand operations have no use for.
void unary(ArgCursor* c, VmOperation op) { VMpushInt(c, VMoperate(op, arg(c), 0)); }

}  // namespace

void cmd::OPstmtEnd(ArgCursor*) { gVm.ValueStack.count = 0; }

void cmd::OPpass(ArgCursor* c) {
    VmEntry e{0, 0, 0x8000, 0};
    VMargRaw(c, &e);
    // The entry goes back as it came: a reference stays a reference, a string a string.
    VMpush(e);
}

void cmd::OPadd(ArgCursor* c) { binary(c, VmOperation::Add); }
void cmd::OPbitNot(ArgCursor* c) { unary(c, VmOperation::BitNot); }
void cmd::OPnot(ArgCursor* c) { unary(c, VmOperation::Not); }
void cmd::OPneg(ArgCursor* c) { unary(c, VmOperation::Neg); }
// The operand is a cell number worked out at run time; a reference is pushed, not the cell's
// value, so that OPassign can store through it.
void cmd::OPlocalRef(ArgCursor* c) { VMpushLocalRef(c, arg(c)); }
void cmd::OPglobalRef(ArgCursor* c) { VMpushGlobalRef(c, arg(c)); }
void cmd::OPmul(ArgCursor* c) { binary(c, VmOperation::Mul); }
void cmd::OPdiv(ArgCursor* c) { binary(c, VmOperation::Div); }
void cmd::OPmod(ArgCursor* c) { binary(c, VmOperation::Mod); }
void cmd::OPsub(ArgCursor* c) { binary(c, VmOperation::Sub); }
void cmd::OPshl(ArgCursor* c) { binary(c, VmOperation::Shl); }
// The sign bit is copied in, so -8 >> 1 gives -4, while FNbitShr gives 2147483644 for the same
// operands.
void cmd::OPshr(ArgCursor* c) { binary(c, VmOperation::Sar); }
void cmd::OPle(ArgCursor* c) { binary(c, VmOperation::Le); }
void cmd::OPlt(ArgCursor* c) { binary(c, VmOperation::Lt); }
void cmd::OPge(ArgCursor* c) { binary(c, VmOperation::Ge); }
void cmd::OPgt(ArgCursor* c) { binary(c, VmOperation::Gt); }
void cmd::OPeq(ArgCursor* c) { binary(c, VmOperation::Eq); }
void cmd::OPne(ArgCursor* c) { binary(c, VmOperation::Ne); }
void cmd::OPand(ArgCursor* c) { binary(c, VmOperation::And); }
void cmd::OPxor(ArgCursor* c) { binary(c, VmOperation::Xor); }
void cmd::OPor(ArgCursor* c) { binary(c, VmOperation::Or); }
void cmd::OPlogAnd(ArgCursor* c) { binary(c, VmOperation::LogAnd); }
void cmd::OPlogOr(ArgCursor* c) { binary(c, VmOperation::LogOr); }

void cmd::OPassign(ArgCursor* c) {
    // Read raw, since arg would deliver the cell's value and lose which cell to store into.
    VmEntry target{0, 0, 0x8000, 0};
    VMargRaw(c, &target);
    const int32_t b = arg(c);
    VMassignCell(target, b);
    VMpushInt(c, b);
}

void cmd::FNmouseX(ArgCursor* c) { VMpushInt(c, gInput.OPinput.mouseX); }
void cmd::FNmouseY(ArgCursor* c) { VMpushInt(c, gInput.OPinput.mouseY); }
// The result is 128 or 0, not 1 or 0, so scripts must test it for non-zero.
void cmd::FNmouseBL(ArgCursor* c) { VMpushInt(c, gInput.OPinput.leftButton & 0x80); }
void cmd::FNmouseBR(ArgCursor* c) { VMpushInt(c, gInput.OPinput.rightButton & 0x80); }
void cmd::FNrandom(ArgCursor* c) { VMpushInt(c, static_cast<int32_t>(RNDrand(static_cast<uint32_t>(arg(c))))); }
void cmd::FNrandom2(ArgCursor* c) { VMpushInt(c, static_cast<int32_t>(RNDmtMod(static_cast<uint32_t>(arg(c))))); }

void cmd::FNainbox(ArgCursor* c) {
    // Declarators initialise from left to right, which keeps the operand order. In 64 bits x + w
    // cannot overflow, and a zero or negative w or h contains no point.
    const int64_t x = arg(c), y = arg(c), w = arg(c), h = arg(c);
    const int64_t mx = gInput.OPinput.mouseX, my = gInput.OPinput.mouseY;
    VMpushInt(c, (x <= mx && mx < x + w && y <= my && my < y + h) ? 1 : 0);
}

void cmd::FNfileFlag(ArgCursor* c) { VMpushInt(c, 0); }
void cmd::FNpadAll(ArgCursor* c) { VMpushInt(c, static_cast<int32_t>(gInput.OPinput.heldButtons)); }
void cmd::FNbitMask(ArgCursor* c) { binary(c, VmOperation::BitMask); }
void cmd::FNsinMul(ArgCursor* c) {
    // With a sine value of 32768 and r = 100 the product 3276800 divided by 65536 gives 50.
    binary(c, [](int32_t angle, int32_t r) { return safeDiv(wrapMul(MATHsin(angle), r), 65536); });
}
void cmd::FNcosMul(ArgCursor* c) {
    binary(c, [](int32_t angle, int32_t r) { return safeDiv(wrapMul(MATHcos(angle), r), 65536); });
}

// The direction scale is 32768 times the double nearest 1 / single-precision pi.
void cmd::FNang(ArgCursor* c) {
    // atan2 wants y first although the script gives x first. The scale lies just under 32768 / pi,
    // so (0, 1) comes to slightly less than 16384 and truncates to 16383, and (-1, 0) gives 32767.
    binary(c, [](int32_t x, int32_t y) {
        return truncToInt(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 32768.0 * 0.31830987732601135);
    });
}
void cmd::FNdist(ArgCursor* c) {
    binary(c, [](int32_t x, int32_t y) {
        // Squaring as double avoids 32-bit overflow; (3, 4) gives 5 and (1, 1) gives 1.
        const double dx = x, dy = y;
        return truncToInt(std::sqrt(dx * dx + dy * dy));
    });
}
// The test keeps negative input away from sqrt, which would return NaN; 10 gives 3.
void cmd::FNsqrt(ArgCursor* c) { unary(c, [](int32_t n) { return n < 0 ? 0 : truncToInt(std::sqrt(static_cast<double>(n))); }); }
void cmd::FNbitShr(ArgCursor* c) { binary(c, VmOperation::Shr); }
