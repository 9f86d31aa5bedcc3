// The guide's code styles names with the theme's fonts, and so reads fontconfig's configuration, which it keeps
// for the life of the process; the host's text tests explain why every block of fontconfig's own is excused.
#include "host/text/TyLeakSuppressions.cpp"
