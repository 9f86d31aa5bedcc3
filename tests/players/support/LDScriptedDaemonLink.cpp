// The players' tests talk to the same scripted daemon as the request tests.
#include "core/daemon/LDScriptedDaemon.cpp"
