#include "CwOutput.h"
