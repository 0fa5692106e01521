// The fakes are header-only; this unit keeps the support library's object list
// non-empty and checks that the headers stand on their own.
#include "tests/support/fake_host.h"

#include "tests/support/fake_link.h"
