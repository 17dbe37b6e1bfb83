/*
 * Round-trips integers and strings through the text encoding, including a string that looks like
 * an encoded integer, and checks that malformed text gives no value.
 */
#include "platform/store/StoreValueText.hpp"

#include <gtest/gtest.h>

#include <climits>

TEST(StoreValueTextTest, ValuesComeBackAsTheyWentAndEditedTextIsRefused) {
  for (const StoreValue& value : {StoreValue(0), StoreValue(INT_MIN), StoreValue(INT_MAX), StoreValue("Ann"),
                                  StoreValue(""), StoreValue("i12")})
    EXPECT_EQ(DecodeStoreValue(EncodeStoreValue(value)), value) << EncodeStoreValue(value);
  // The two long numbers fall outside the range of int and must not wrap.
  for (const char* edited : {"", "i", "i4294967296", "i-2147483649", "i12x", "i 12", "x12", "i1e3"})
    EXPECT_EQ(DecodeStoreValue(edited), std::nullopt) << edited;
}
