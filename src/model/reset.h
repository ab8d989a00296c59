// Fresh-process state at the start of every run: each owner of program-wide
// tables or per-run caches registers one reset routine, and RUNMAIN calls
// them all before anything is read, so a second call in one process gives
// the same reports as the first.
#pragma once

namespace korva {

using ResetFn = void (*)();

// Registers a reset routine; use from a namespace-scope object:
//   static const korva::ResetHook hook(&resetMyTables);
// The hooks are kept in a list of their own nodes, in the order they were
// made, so that loading the library takes no memory for it.
struct ResetHook {
  explicit ResetHook(ResetFn fn);
  ResetFn fn;
  mutable const ResetHook* next = nullptr;  // the hook made after this one
};

// Runs every registered reset routine.
void resetRunState();

}  // namespace korva
