// Everything a door includes: the door and its session, output with tick codes, keys,
// line input, text files, forms, other programs, logs, the host options and the version.
#pragma once

#include "yoxi/door.h"
#include "yoxi/forms.h"
#include "yoxi/host_options.h"
#include "yoxi/keys.h"
#include "yoxi/line_input.h"
#include "yoxi/log.h"
#include "yoxi/output.h"
#include "yoxi/programs.h"
#include "yoxi/text_files.h"
#include "yoxi/version.h"
