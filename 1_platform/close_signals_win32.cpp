#include "1_platform/close_signals.h"

// Windows has neither the signals' masks nor SIGPIPE.
CloseSignalsHeld::CloseSignalsHeld() = default;
CloseSignalsHeld::~CloseSignalsHeld() = default;
void HoldCloseSignalsForGood() {}
void IgnoreBrokenPipes() {}
