#pragma once
// Which of the gameplay scene's four environment groups a level shows.

#include "platform/core/enum_names.h"

CC_ENUM(Enviroment, Env1 = 0, Env2 = 1, Env3 = 2, Env4 = 3)
