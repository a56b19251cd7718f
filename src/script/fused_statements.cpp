// Fused statements: built once per script from its decoded code by following
// the value stack through each statement's groups, run by the interpreter in
// place of the operator handlers whenever every handler involved is still the
// command table's own and the stack has room for the statement.
#include "script/fused_statements.h"

#include <array>
#include <string_view>

#include "script/command_table.h"
#include "script/script_code.h"

namespace {

// What a command does when its handler is the table's own.
enum class Role : uint8_t {
    None, Operate, Pass, GlobalRef, LocalRef, Assign, StatementEnd, JumpIf, Jump, RegSet, RegCopy, RegCalc, CallSub, Return,
};

struct CommandRole {
    Role role = Role::None;
    VmOperation operation = VmOperation::Add;
    uint8_t bit = 0;  // its bit in SCRfusedCommands
};

struct NamedRole {
    std::string_view name;
    int32_t leftOperands;
    Role role;
    VmOperation operation;
};

// The commands the fused statements run in place, by name and left operands.
constexpr NamedRole NamedRoles[] = {
    {"(", 0, Role::Pass, {}},          {"+", 0, Role::Pass, {}},
    {"[", 1, Role::Operate, VmOperation::Add},
    {"~", 0, Role::Operate, VmOperation::BitNot}, {"!", 0, Role::Operate, VmOperation::Not},
    {"-", 0, Role::Operate, VmOperation::Neg},
    {"@@", 0, Role::LocalRef, {}},     {"@", 0, Role::GlobalRef, {}},
    {"*", 1, Role::Operate, VmOperation::Mul},    {"/", 1, Role::Operate, VmOperation::Div},
    {"%", 1, Role::Operate, VmOperation::Mod},    {"+", 1, Role::Operate, VmOperation::Add},
    {"-", 1, Role::Operate, VmOperation::Sub},    {"<<", 1, Role::Operate, VmOperation::Shl},
    {">>", 1, Role::Operate, VmOperation::Sar},   {"<=", 1, Role::Operate, VmOperation::Le},
    {"<", 1, Role::Operate, VmOperation::Lt},     {">=", 1, Role::Operate, VmOperation::Ge},
    {">", 1, Role::Operate, VmOperation::Gt},     {"==", 1, Role::Operate, VmOperation::Eq},
    {"!=", 1, Role::Operate, VmOperation::Ne},    {"&", 1, Role::Operate, VmOperation::And},
    {"^", 1, Role::Operate, VmOperation::Xor},    {"|", 1, Role::Operate, VmOperation::Or},
    {"&&", 1, Role::Operate, VmOperation::LogAnd}, {"||", 1, Role::Operate, VmOperation::LogOr},
    {"=", 1, Role::Assign, {}},
    {"%BitMask(", 0, Role::Operate, VmOperation::BitMask},
    {"%BitSHL(", 0, Role::Operate, VmOperation::Shl},
    {"%BitSHR(", 0, Role::Operate, VmOperation::Shr},
    {"If", 0, Role::JumpIf, {}},       {"Jump", 0, Role::Jump, {}},
    {"RegSet", 0, Role::RegSet, {}},   {"RegCopy", 0, Role::RegCopy, {}},  {"RegCalc", 0, Role::RegCalc, {}},
    {"CallSub", 0, Role::CallSub, {}}, {"Return", 0, Role::Return, {}},
};

struct TableRoles {
    std::array<CommandRole, CommandCount> roles{};
    // The commands with a role, by bit, and the handlers the table starts with.
    std::array<uint16_t, 64> commands{};
    std::array<CommandExecFn, 64> handlers{};
    uint8_t count = 0;
    uint16_t statementEnd = 0;  // the statement end's command index
};

TableRoles readTable() {
    TableRoles t;
    for (int i = 0; i < CommandCount && t.count < 64; ++i) {
        const CommandRecord& r = CommandTable[static_cast<size_t>(i)];
        if (!r.name || !r.exec) continue;
        CommandRole role;
        if (r.precedence == PrecStatementEnd && std::string_view(r.name) == ";") role.role = Role::StatementEnd;
        for (const NamedRole& n : NamedRoles)
            if (n.name == r.name && n.leftOperands == r.leftOperands) role = CommandRole{n.role, n.operation};
        if (role.role == Role::None) continue;
        role.bit = t.count++;
        if (role.role == Role::StatementEnd) t.statementEnd = static_cast<uint16_t>(i);
        t.commands[role.bit] = static_cast<uint16_t>(i);
        t.handlers[role.bit] = r.exec;
        t.roles[static_cast<size_t>(i)] = role;
    }
    return t;
}

// Read when the rows are installed, so that a handler put in place later (by
// a test) is never mistaken for the table's own.
constinit TableRoles Table{};

constexpr uint32_t MaxGroups = 32;

// A stack entry as the builder follows it: an entry of a known kind whose
// value is a constant or the result of a step.
struct Value {
    uint16_t kind = KindInt;
    bool computed = false;
    uint32_t value = 0;
};

bool readsAsInt(uint16_t kind) { return kind == KindInt || kind == KindGlobal || kind == KindLocal; }

// Follows the value stack through the groups of one statement.
class Builder {
public:
    Builder(const ScriptCode& code, FusedCode& out) : code_(code), out_(out) {}

    void build(uint32_t first) {
        FusedStatement st{};
        st.firstStep = firstStep_ = static_cast<uint32_t>(out_.steps.size());
        const size_t firstConstant = out_.constants.size();
        const size_t firstArgument = out_.arguments.size();
        st.end = FusedEnd::Open;
        stack_.clear();
        residue_.clear();
        uint32_t pureGroups = 0;
        uint32_t at = first;
        for (uint32_t groups = 0; groups < MaxGroups; ++groups) {
            uint32_t command = at;
            while (code_.entries[command].kind >= KindOperand) ++command;
            const VmEntry& c = code_.entries[command];
            if (c.kind == DecodedEnd) break;  // the operands run off the code
            const CommandRole role = Table.roles[c.kind];
            if (!runsInStatement(role.role)) {
                close(st, at, command, role.role);
                break;
            }
            if (!pure(at, command, role)) break;
            st.commands |= commandBit(c.kind);
            st.lastGroup = at;
            st.lastCommand = command;
            ++pureGroups;
            at = command + 1;
            if (role.role == Role::StatementEnd) {
                st.end = FusedEnd::StatementEnd;
                break;
            }
        }
        if (pureGroups == 0 && st.end == FusedEnd::Open) {
            // Nothing to run: drop what was recorded.
            out_.steps.resize(st.firstStep);
            out_.constants.resize(firstConstant);
            out_.arguments.resize(firstArgument);
            return;
        }
        if (st.end == FusedEnd::Open) st.depth = depth();
        const bool closed = st.end != FusedEnd::StatementEnd && st.end != FusedEnd::Open;
        st.commandCount = pureGroups + (closed ? 1 : 0);
        st.stepCount = static_cast<uint32_t>(out_.steps.size()) - st.firstStep;
        st.firstImage = static_cast<uint32_t>(out_.images.size());
        st.firstPatch = static_cast<uint32_t>(out_.patches.size());
        for (uint32_t p = 0; p < residue_.size(); ++p) {
            const Value& v = residue_[p];
            out_.images.push_back(VmEntry{0, 0, v.kind, v.computed ? 0 : v.value});
            if (!v.computed) continue;
            uint16_t& position = out_.steps[st.firstStep + v.value].position;
            if (position == FusedNoPosition) position = static_cast<uint16_t>(p);
            else out_.patches.push_back(FusedPatch{p, v.value});
        }
        st.patchCount = static_cast<uint32_t>(out_.patches.size()) - st.firstPatch;
        st.maxDepth = static_cast<uint32_t>(residue_.size());
        st.roomAbove = static_cast<uint32_t>(ValueStackSize) - st.maxDepth;  // statements stay below the stack's size
        out_.at[first] = static_cast<int32_t>(out_.statements.size());
        out_.statements.push_back(st);
    }

private:
    // How an argument reader's integer of the entry is had.
    FusedOperand readOf(const Value& v) {
        switch (v.kind) {
            case KindGlobal:
                if (v.computed) return {FusedRead::GlobalAt, v.value};
                if (v.value < static_cast<uint32_t>(RegisterCount)) return {FusedRead::Global, v.value};
                return {};
            case KindLocal:
                if (v.computed) return {FusedRead::LocalAt, v.value};
                if (v.value < static_cast<uint32_t>(LocalRegisterCount)) return {FusedRead::Local, v.value};
                return {};
            default:
                if (v.computed) return {FusedRead::Result, v.value};
                out_.constants.push_back(static_cast<int32_t>(v.value));
                return {FusedRead::Constant, static_cast<uint32_t>(out_.constants.size() - 1)};
        }
    }

    FusedOperand cellOf(const Value& v) {
        return v.kind == KindGlobal || v.kind == KindLocal ? readOf(v) : FusedOperand{};
    }

    static uint64_t commandBit(uint16_t kind) { return uint64_t{1} << Table.roles[kind].bit; }

    uint32_t depth() const { return static_cast<uint32_t>(stack_.size()); }

    // Every position up to the deepest is written by some push, so the
    // residue has no gaps.
    void push(const Value& v) {
        const uint32_t p = depth();
        stack_.push_back(v);
        if (residue_.size() <= p) residue_.resize(p + 1);
        residue_[p] = v;
    }

    void pushOperands(uint32_t from, uint32_t to) {
        for (uint32_t i = from; i < to; ++i) push(Value{code_.entries[i].kind, false, code_.entries[i].value});
    }

    // A step's result, as an entry of `kind`.
    Value step(uint8_t op, FusedOperand a, FusedOperand b, uint16_t kind) {
        out_.steps.push_back(FusedStep{op, FusedNoPosition, a, b});
        return Value{kind, true, static_cast<uint32_t>(out_.steps.size() - 1 - firstStep_)};
    }

    // One group whose command runs in place; false (nothing recorded) when it cannot.
    bool pure(uint32_t first, uint32_t command, CommandRole role) {
        const uint32_t wanted = code_.entries[command].argCount;
        for (uint32_t i = first; i < command; ++i)
            if (!readsAsInt(code_.entries[i].kind)) return false;
        if (depth() + (command - first) < wanted) return false;  // it would read below the statement
        if (out_.steps.size() - firstStep_ >= FusedMaxSteps) return false;
        pushOperands(first, command);
        // The handler reads its arguments from the bottom of the ones it takes;
        // one it does not get reads as the integer 0.
        const uint32_t base = depth() - wanted;
        const auto arg = [&](uint32_t k) { return k < wanted ? stack_[base + k] : Value{}; };
        const Value a = arg(0), b = arg(1);
        stack_.resize(base);
        switch (role.role) {
            case Role::Operate:
                if (a.kind == KindInt && !a.computed && b.kind == KindInt && !b.computed) {
                    const int32_t folded = VMoperate(role.operation, static_cast<int32_t>(a.value), static_cast<int32_t>(b.value));
                    push(Value{KindInt, false, static_cast<uint32_t>(folded)});
                } else {
                    push(step(static_cast<uint8_t>(role.operation), readOf(a), readOf(b), KindInt));
                }
                break;
            case Role::Pass: push(a); break;
            case Role::GlobalRef:
            case Role::LocalRef: {
                const uint16_t kind = role.role == Role::GlobalRef ? KindGlobal : KindLocal;
                if (a.kind == KindInt && !a.computed) push(Value{kind, false, a.value});
                else push(step(FusedValueStep, readOf(a), {}, kind));
                break;
            }
            case Role::Assign: push(step(FusedStoreStep, cellOf(a), readOf(b), KindInt)); break;
            default: break;  // the statement end takes its arguments and pushes nothing
        }
        return true;
    }

    static bool runsInStatement(Role role) {
        switch (role) {
            case Role::None: case Role::JumpIf: case Role::Jump: case Role::RegSet: case Role::RegCopy:
            case Role::RegCalc: case Role::CallSub: case Role::Return:
                return false;
            default: return true;
        }
    }

    // The command that closes the statement: its operands are pushed; "If",
    // "Jump" and "CallSub" with a literal label may jump in place, "Return"
    // returns in place, and the register commands on integer arguments run
    // in place.
    void close(FusedStatement& st, uint32_t first, uint32_t command, Role role) {
        pushOperands(first, command);
        st.lastGroup = first;
        st.lastCommand = command;
        st.depth = depth();
        st.end = FusedEnd::Command;
        const uint32_t wanted = code_.entries[command].argCount;
        if (role == Role::CallSub || role == Role::Return) return closeCall(st, command, role, wanted);
        if (role == Role::RegSet || role == Role::RegCopy || role == Role::RegCalc) {
            // The handler reads its arguments in order; one it does not get
            // reads as 0 (RegSet reads as many values as it is given).
            if (wanted > depth()) return;
            const uint32_t base = depth() - wanted;
            const uint32_t count = role == Role::RegSet ? wanted : 3;
            for (uint32_t k = 0; k < wanted && k < count; ++k)
                if (!readsAsInt(stack_[base + k].kind)) return;
            st.firstArgument = static_cast<uint32_t>(out_.arguments.size());
            st.argumentCount = count;
            for (uint32_t k = 0; k < count; ++k) out_.arguments.push_back(readOf(k < wanted ? stack_[base + k] : Value{}));
            st.end = role == Role::RegSet ? FusedEnd::RegSet : role == Role::RegCopy ? FusedEnd::RegCopy : FusedEnd::RegCalc;
            st.commands |= commandBit(code_.entries[command].kind);
            takeStatementEnd(st, command);
            return;
        }
        const bool literalLabel = depth() >= 1 && stack_.back().kind == KindString && !stack_.back().computed;
        if (role == Role::JumpIf && wanted == 2 && depth() >= 2 && literalLabel && readsAsInt(stack_[depth() - 2].kind)) {
            st.end = FusedEnd::JumpIf;
            st.condition = readOf(stack_[depth() - 2]);
        } else if (role == Role::Jump && wanted == 1 && literalLabel) {
            st.end = FusedEnd::Jump;
        } else {
            return;
        }
        st.labelOffset = stack_.back().value;
        st.commands |= commandBit(code_.entries[command].kind);
        if (st.end == FusedEnd::JumpIf) takeStatementEnd(st, command);
    }

    // "CallSub" with a literal label and integer values (stored as "RegSet"
    // stores them, from the base it is given) and "Return" run in place.
    void closeCall(FusedStatement& st, uint32_t command, Role role, uint32_t wanted) {
        if (wanted > depth()) return;
        if (role == Role::CallSub) {
            const uint32_t base = depth() - wanted;
            if (wanted < 1 || stack_[base].kind != KindString || stack_[base].computed) return;
            for (uint32_t k = 1; k < wanted; ++k)
                if (!readsAsInt(stack_[base + k].kind)) return;
            st.firstArgument = static_cast<uint32_t>(out_.arguments.size());
            st.argumentCount = wanted - 1;
            for (uint32_t k = 1; k < wanted; ++k) out_.arguments.push_back(readOf(stack_[base + k]));
            st.labelOffset = stack_[base].value;
        }
        st.end = role == Role::CallSub ? FusedEnd::CallSub : FusedEnd::Return;
        st.commands |= commandBit(code_.entries[command].kind);
    }

    // A statement end right after a command that runs in place runs with it.
    void takeStatementEnd(FusedStatement& st, uint32_t command) {
        const uint16_t next = code_.entries[command + 1].kind;
        if (next >= CommandCount || Table.roles[next].role != Role::StatementEnd) return;
        st.endsStatement = true;
        st.commands |= commandBit(next);
    }

    const ScriptCode& code_;
    FusedCode& out_;
    std::vector<Value> stack_;    // the entries above the statement's start count
    std::vector<Value> residue_;  // the last entry written at each position
    uint32_t firstStep_ = 0;
};

}  // namespace

void SCRbuildFused(ScriptCode& code) {
    FusedCode& out = code.fused;
    out = FusedCode{};
    out.at.assign(code.count, -1);
    Builder builder(code, out);
    // A statement starts where a group starts in the code's own order.
    for (uint32_t i = 0; i < code.count; ++i)
        if (i == 0 || code.entries[i - 1].kind < KindOperand) builder.build(i);
    // A statement end is run where the thread meets it, a group's start or not.
    for (uint32_t i = 0; i < code.count; ++i) {
        const uint16_t kind = code.entries[i].kind;
        if (kind < CommandCount && Table.roles[kind].role == Role::StatementEnd) out.at[i] = FusedStatementEnd;
    }
}

void SCRfusedReadTable() { Table = readTable(); }

uint64_t SCRstatementEndBit() { return uint64_t{1} << Table.roles[Table.statementEnd].bit; }

uint64_t SCRfusedCommands() {
    uint64_t own = 0;
    for (uint8_t bit = 0; bit < Table.count; ++bit)
        if (CommandTable[Table.commands[bit]].exec == Table.handlers[bit]) own |= uint64_t{1} << bit;
    return own;
}

