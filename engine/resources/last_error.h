#pragma once
// The text of the last resource error. There is no log: the repository and the file system
// store their message here and then invoke the service's onError callback.
//
// onError and g_lastError belong to the main thread. An error raised on another thread (the
// loading worker) waits in a queue until the main thread delivers it: the service does so at
// each update step, before its update callback.
#include <cstddef>
#include <string>

namespace TAM {

extern std::string g_lastError;

// On the error thread: stores the text in g_lastError and invokes onError. On any other
// thread: queues the text.
void reportResourceError(const std::string& text);

// Makes the calling thread the one errors are delivered on (the service's init does; until
// then it is the thread that started the process).
void setResourceErrorThread();
bool onResourceErrorThread();
// On the error thread: delivers every queued text in the order raised, each as
// reportResourceError does; answers how many. Elsewhere: nothing (0).
size_t deliverQueuedResourceErrors();
size_t queuedResourceErrorCount();

} // namespace TAM
