// Precompiled headers of the test programs: the toolkit's and the test frameworks'.
#pragma once

#include "base/wxprec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
