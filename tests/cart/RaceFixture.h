#pragma once

#include <gtest/gtest.h>

#include "RaceHarness.h"

// A test with a race of its own: see RaceHarness.
class RaceFixture : public ::testing::Test, public RaceHarness {};
