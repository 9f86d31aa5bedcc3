// The scripted daemon of the request tests, built into this test program too.
#include "core/daemon/LDScriptedDaemon.cpp"
