#include "address/Address.h"

#include <gtest/gtest.h>

TEST(Address, Placeholder) { EXPECT_EQ(Address::Route("/page01?x=1"), "page01"); }
