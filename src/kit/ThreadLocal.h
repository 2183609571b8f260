#pragma once
// Storage each thread keeps its own copy of: the hall replays games on many threads at once.
// The page's program has one thread, and its linker refuses thread-local storage beside bulk
// memory, so there it is plain static storage.

#if defined(ORVANTA_ONE_THREAD)
#define ORVANTA_THREAD_LOCAL
#else
#define ORVANTA_THREAD_LOCAL thread_local
#endif
