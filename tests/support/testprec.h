// Precompiled headers of the test programs: the toolkit's and the test frameworks'.
#pragma once

#include "wxprec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
