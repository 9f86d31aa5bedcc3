// The picker's panels lay out text, so fontconfig reads its configuration and keeps it for the life of the
// process; the host's text tests say why fontconfig's own blocks are excused.
#include "host/text/TyLeakSuppressions.cpp"
