#pragma once
// The standard coroutine types. The browser build's standard library (libc++ 13) still
// keeps them in std::experimental; there they are handed out under std as well, so the
// game's routines read the same on every build (that build's compiler is told not to warn
// about the experimental road it then takes).

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
