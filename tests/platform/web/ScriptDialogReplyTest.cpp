/*
 * Checks that copies of a ScriptDialogReply share one answer and that the callback runs exactly
 * once, even if nobody answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/ScriptDialogReply.h"

using platform::ScriptDialogReply;

TEST(ScriptDialogReplyTest, FirstAnswerWinsAcrossCopies) {
    std::vector<std::pair<bool, std::string>> answers;
    ScriptDialogReply reply(
        [&](bool accepted, const std::string& text) { answers.emplace_back(accepted, text); });
    ScriptDialogReply copy = reply;
    EXPECT_FALSE(copy.isAnswered());
    copy.accept("Zoe");
    // Both later answers are ignored, although they come through the other copy.
    reply.dismiss();
    reply.accept("again");
    EXPECT_TRUE(reply.isAnswered());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(true, std::string("Zoe")));
}

TEST(ScriptDialogReplyTest, DroppedUnansweredReplyDismisses) {
    std::vector<bool> answers;
    {
        ScriptDialogReply reply(
            [&](bool accepted, const std::string&) { answers.push_back(accepted); });
        ScriptDialogReply copy = reply;
    }
    // Two copies went out of scope, yet there is a single dismissal: it comes with the last one.
    EXPECT_EQ(answers, std::vector<bool>{false});
}
