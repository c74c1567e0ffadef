#pragma once
/// The coroutine types that routines are made of: the standard <coroutine> where the library ships it, and
/// the experimental header where it does not yet (the web build's libc++). Routines name them through
/// tarmac::coro.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tarmac::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tarmac::coro
#else
#include <experimental/coroutine>
namespace tarmac::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tarmac::coro
#endif
