#pragma once

#include "ludora/host/base/SysLocale.h"

#include <gtest/gtest.h>

namespace ludora::test {

/// Runs a test in English texts and the en_US locale, and puts the user's settings back afterwards.
class EnglishTexts : public testing::Test {
protected:
    void SetUp() override {
        _saved = SysLocale::current();
        SysLocale::setPreferredLanguages({"en"});
        SysLocale::setCurrent(make<SysLocale>("en_US"));
    }
    void TearDown() override {
        SysLocale::setPreferredLanguages({});
        SysLocale::setCurrent(_saved);
    }

private:
    Ref<SysLocale> _saved;
};

} // namespace ludora::test
