/*
 * Holds the one shared set of callback slots, built on first use, and empties it on request.
 */
#include "engine/service/delegate.h"

namespace TAM {

void ServiceCallbacks::clearAll() {
    // A slot missing from this list would keep its delegate.
    for (gDelegateSlot* slot :
         {&onMain, &onInit, &onStart, &onUpdate, &onRender, &onShutdown, &onQuitRequest,
          &onFocusGained, &onFocusLost, &onKeyDown, &onKeyUp, &onMouseMove, &onError}) {
        slot->clear();
    }
}

ServiceCallbacks& serviceCallbacks() {
    static ServiceCallbacks callbacks;
    return callbacks;
}

} // namespace TAM
