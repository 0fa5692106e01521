// The options every door takes on its command line (--link, --telnet, --charset,
// --console, --drive, --dropfile, --trace, --screen-dump, --check, --help, --version):
// read by yoxi::RunDoor; the words that are no options are left for the door.
#pragma once

#include "platform/host_options.h"
