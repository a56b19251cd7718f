// Operators and built-in functions of the script expressions, run by the
// interpreter and, for constant operands, by the compiler's folding.
#include "script/commands/operators.h"

#include <bit>
#include <cmath>

#include "host/numeric.h"
#include "platform/window/input.h"
#include "script/shared/random.h"
#include "script/shared/registers.h"
#include "script/shared/trig.h"
#include "script/vm.h"


namespace {

constexpr int LocalCellCount = 1501 * 64;

int32_t arg(ArgCursor* c) {
    int32_t v = 0;
    VMargInt(c, &v);
    return v;
}

// Two operands read in written order, one result pushed.
template <typename F>
void binary(ArgCursor* c, F f) {
    const int32_t a = arg(c);
    const int32_t b = arg(c);
    VMpushInt(c, f(a, b));
}

template <typename F>
void unary(ArgCursor* c, F f) {
    VMpushInt(c, f(arg(c)));
}

}  // namespace

void OPstmtEnd(ArgCursor*) { ValueStack.count = 0; }

void OPpass(ArgCursor* c) {
    VmEntry e{0, 0, 0x8000, 0};
    VMargRaw(c, &e);
    // The entry goes back as it came: a reference stays a reference, a string a string.
    if (ValueStack.count >= 0 && ValueStack.count < static_cast<int32_t>(ValueStack.entries.size()))
        ValueStack.entries[static_cast<size_t>(ValueStack.count++)] = e;
}

void OPadd(ArgCursor* c) { binary(c, wrapAdd); }
void OPbitNot(ArgCursor* c) { unary(c, [](int32_t a) { return ~a; }); }
void OPnot(ArgCursor* c) { unary(c, [](int32_t a) { return a == 0 ? 1 : 0; }); }
void OPneg(ArgCursor* c) { unary(c, wrapNeg); }
void OPlocalRef(ArgCursor* c) { VMpushLocalRef(c, arg(c)); }
void OPglobalRef(ArgCursor* c) { VMpushGlobalRef(c, arg(c)); }
void OPmul(ArgCursor* c) { binary(c, wrapMul); }
// Division by 0 and INT_MIN / -1 must not stop the program: they give 0 and
// INT_MIN (the wrapped quotient); the remainder gives 0 for both.
void OPdiv(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return safeDiv(a, b); }); }
void OPmod(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return safeRem(a, b); }); }
void OPsub(ArgCursor* c) { binary(c, wrapSub); }
void OPshl(ArgCursor* c) { binary(c, wrapShl); }
void OPshr(ArgCursor* c) { binary(c, wrapSar); }
void OPle(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a <= b ? 1 : 0; }); }
void OPlt(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a < b ? 1 : 0; }); }
void OPge(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a >= b ? 1 : 0; }); }
void OPgt(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a > b ? 1 : 0; }); }
void OPeq(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a == b ? 1 : 0; }); }
void OPne(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a != b ? 1 : 0; }); }
void OPand(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a & b; }); }
void OPxor(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a ^ b; }); }
void OPor(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a | b; }); }
void OPlogAnd(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return (a != 0 && b != 0) ? 1 : 0; }); }
void OPlogOr(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return (a != 0 || b != 0) ? 1 : 0; }); }

void OPassign(ArgCursor* c) {
    VmEntry target{0, 0, 0x8000, 0};
    VMargRaw(c, &target);
    const int32_t b = arg(c);
    const uint32_t asSingle = std::bit_cast<uint32_t>(static_cast<float>(b));
    const int64_t local = static_cast<int64_t>(RunningThread) * 64 + target.value;
    switch (target.kind) {
        case 0x8010: REGset(static_cast<int>(target.value < 5000 ? target.value : 5000), b); break;
        case 0x8011:
            REGset(static_cast<int>(target.value < 5000 ? target.value : 5000), static_cast<int32_t>(asSingle));
            break;
        case 0x8110:
        case 0x8111:
            // A local index past the thread's 64 cells is kept inside the one table.
            if (target.value < 64 && local >= 0 && local < LocalCellCount)
                LocalRegister[static_cast<size_t>(local)] =
                    target.kind == 0x8110 ? b : static_cast<int32_t>(asSingle);
            break;
        default: break;  // a number or a string names no cell
    }
    VMpushInt(c, b);
}

void FNmouseX(ArgCursor* c) { VMpushInt(c, OPinput.mouseX); }
void FNmouseY(ArgCursor* c) { VMpushInt(c, OPinput.mouseY); }
void FNmouseBL(ArgCursor* c) { VMpushInt(c, OPinput.leftButton & 0x80); }
void FNmouseBR(ArgCursor* c) { VMpushInt(c, OPinput.rightButton & 0x80); }
void FNrandom(ArgCursor* c) { VMpushInt(c, static_cast<int32_t>(RNDrand(static_cast<uint32_t>(arg(c))))); }
void FNrandom2(ArgCursor* c) { VMpushInt(c, static_cast<int32_t>(RNDmtMod(static_cast<uint32_t>(arg(c))))); }

void FNainbox(ArgCursor* c) {
    const int64_t x = arg(c), y = arg(c), w = arg(c), h = arg(c);
    const int64_t mx = OPinput.mouseX, my = OPinput.mouseY;
    VMpushInt(c, (x <= mx && mx < x + w && y <= my && my < y + h) ? 1 : 0);
}

void FNfileFlag(ArgCursor* c) { VMpushInt(c, 0); }
void FNpadAll(ArgCursor* c) { VMpushInt(c, static_cast<int32_t>(OPinput.heldButtons)); }
void FNbitMask(ArgCursor* c) { binary(c, [](int32_t a, int32_t b) { return a & ~b; }); }
void FNsinMul(ArgCursor* c) {
    binary(c, [](int32_t angle, int32_t r) { return safeDiv(wrapMul(MATHsin(angle), r), 65536); });
}
void FNcosMul(ArgCursor* c) {
    binary(c, [](int32_t angle, int32_t r) { return safeDiv(wrapMul(MATHcos(angle), r), 65536); });
}

// The direction scale is 32768 times the double nearest 1 / single-precision pi.
void FNang(ArgCursor* c) {
    binary(c, [](int32_t x, int32_t y) {
        return truncToInt(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 32768.0 * 0.31830987732601135);
    });
}
void FNdist(ArgCursor* c) {
    binary(c, [](int32_t x, int32_t y) {
        const double dx = x, dy = y;
        return truncToInt(std::sqrt(dx * dx + dy * dy));
    });
}
void FNsqrt(ArgCursor* c) { unary(c, [](int32_t n) { return n < 0 ? 0 : truncToInt(std::sqrt(static_cast<double>(n))); }); }
void FNbitShr(ArgCursor* c) {
    binary(c, [](int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) >> (static_cast<uint32_t>(b) & 31u));
    });
}
