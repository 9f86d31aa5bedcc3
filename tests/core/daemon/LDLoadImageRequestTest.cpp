#include "core/daemon/LDDataRequestFixture.h"

#include "ludora/core/daemon/LDLoadImageRequest.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"

using namespace ludora;

namespace {

std::string pictureBytes(int width, int height) {
    auto context = DwContext::createBitmap({double(width), double(height)}, 1);
    context->setFillColor(DwColor::rgba(0.9, 0.4, 0.1));
    context->fillRect({0, 0, double(width), double(height)});
    return context->makeImage()->pngData();
}

using LDLoadImageRequestTest = LDDataRequestTest;

TEST_F(LDLoadImageRequestTest, AsksForTheAddressWithoutSignInAndAnswersAPicture) {
    auto request = make<LDLoadImageRequest>();
    request->url = SysURL::parse("https://pictures.test/icons/a.png");
    EXPECT_FALSE(request->authenticationRequired());
    std::string png = pictureBytes(12, 7);
    daemon->setScript([png](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, answerWith(SysData::fromString(png)));
    });
    LDHandlerRecord record;
    ASSERT_TRUE(record.sendAndWait(request));

    auto seen = daemon->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key(), "LDLoadImageRequest");
    EXPECT_TRUE(seen[0].header["header-url"] == SysValue("https://pictures.test/icons/a.png"));
    EXPECT_TRUE(seen[0].body.empty());
    auto image = record.answers[0]->result.object<SysImage>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (DwSize{12, 7}));
}

TEST_F(LDLoadImageRequestTest, NoBytesOrBadBytesAnswerNoPicture) {
    struct Case {
        const char* what;
        SysValue result;
    } cases[] = {
        {"empty data", SysData()},
        {"no picture", SysData::fromString("<html>not found</html>")},
        {"truncated picture", SysData::fromString(pictureBytes(40, 40).substr(0, 60))},
        {"no result", SysValue()},
    };
    for (const auto& c : cases) {
        daemon->setScript([result = c.result](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            d.answer(r, answerWith(result));
        });
        auto request = make<LDLoadImageRequest>();
        LDHandlerRecord record;
        request->setCompletionBlock(record.handler());
        request->send();
        ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); })) << c.what;
        EXPECT_TRUE(record.answers[0]->result.isNull()) << c.what;
    }
    for (const auto& seen : daemon->requests())
        EXPECT_FALSE(seen.header.contains("header-url")) << "no address, no header";
}

} // namespace
