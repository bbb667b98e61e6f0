#pragma once

// How long a statement waits for a row another session has locked, in seconds; set on every
// connection as it opens (DbConnection::open). The desk's statements run in the thread of its
// windows: a longer wait freezes the desk, and a write that waits holds what it wrote before for as
// long, so that the desks behind it wait in turn. A write that gives up says that another desk is
// working on the data.
inline constexpr int kLockWaitSeconds = 3;
