#pragma once
// Run-time type information: include this to register types or look them up.
#include "platform/rtti/builder.h"
#include "platform/rtti/type.h"
#include "platform/rtti/value.h"
