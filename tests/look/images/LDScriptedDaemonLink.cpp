// The image sources load through arenad; their tests answer with the scripted daemon of the core's tests.
#include "core/daemon/LDScriptedDaemon.cpp"
