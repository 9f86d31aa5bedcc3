// The tables lay out text, and so read fontconfig's configuration, which it keeps for the life of the
// process; the host's text tests explain why every block of fontconfig's own is excused.
#include "host/text/TyLeakSuppressions.cpp"
