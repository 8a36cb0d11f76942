// The message boards as shipped: each made from its template in the catalogue under a
// 1080 x 1920 canvas, then initialised, shown and pressed through the event system.
// Button captions, callbacks before the hide request (to the UI manager), data of the wrong
// class, and the notification's lifetime.
#include "ui/messages/ConfirmMessageBoard.h"
#include "ui/messages/DialogueMessageBoard.h"
#include "ui/messages/NotificationMessageBoard.h"

#include "platform/data/Trace.h"
#include "ui/PanelRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarvo::Meta::Core::UI {
namespace {

using ButtonType = UiMessageBoardButtonType;

// The boards' panel ids.
constexpr const char* kConfirmPopup = "52f3787e04b2a422bbdaa211282c48e0";
constexpr const char* kDialoguePopup = "db9a9b325ede14b868c9b31ad007e5cd";
constexpr const char* kNotificationPopup = "65407dee9c6ac410a96a3d01c8931c1f";

// The boards' manager: what they ask of it is recorded from the trace.
class BoardRun : public UiTesting::PanelRun {
protected:
    BoardRun() {
        m_previousListener = Engine::Trace::SetListener([this](const Engine::Trace::Json& e) {
            if (e["type"] == "ui_panel_operation" && e["operation"] == "hide" && e["phase"] == "queued") {
                m_events.push_back("hide " + std::string(e["panel"]));
            }
        });
    }
    ~BoardRun() override { Engine::Trace::SetListener(std::move(m_previousListener)); }

    UiMessageBoardButton Button(ButtonType type, const std::string& name) {
        return UiMessageBoardButton(type, [this, name] { m_events.push_back(name); });
    }

    // Frames run until the next hide request, or -1 past the limit.
    int FramesUntilHide(int limit = 300) {
        const std::size_t before = m_events.size();
        for (int i = 1; i <= limit; ++i) {
            m_runtime.Frame();
            if (m_events.size() > before) return i;
        }
        return -1;
    }

    Engine::Trace::Listener m_previousListener;
    std::vector<std::string> m_events;  // callbacks by name and hide requests, in order
};

std::shared_ptr<ConfirmMessageBoardData> ConfirmData(const std::string& message, UiMessageBoardButton button) {
    auto data = std::make_shared<ConfirmMessageBoardData>();
    data->SetMessage(message);
    data->SetButton(std::move(button));
    return data;
}

std::shared_ptr<DialogueMessageBoardData> DialogueData(const std::string& message, UiMessageBoardButton confirm,
                                                       UiMessageBoardButton decline) {
    auto data = std::make_shared<DialogueMessageBoardData>();
    data->SetMessage(message);
    data->SetConfirmButton(std::move(confirm));
    data->SetDeclineButton(std::move(decline));
    return data;
}

std::shared_ptr<NotificationMessageBoardData> NotificationData(const std::string& message, float lifeTime) {
    auto data = std::make_shared<NotificationMessageBoardData>();
    data->SetMessage(message);
    data->SetLifeTime(lifeTime);
    return data;
}

// Type None keeps the template's caption ("OK"), even after another type has replaced it.
TEST_F(BoardRun, AConfirmationShowsItsMessageAndTheCaptionOfItsButtonType) {
    struct Case {
        ButtonType type;
        const char* caption;
    };
    ConfirmMessageBoard* board = Create<ConfirmMessageBoard>(kConfirmPopup);
    ASSERT_NE(board, nullptr);
    board->Initialize(ConfirmData("Saved", Button(ButtonType::Exit, "exit")));
    EXPECT_EQ(TextAt(*board, "Window/Card/Message"), "Saved");
    for (const Case c : {Case{ButtonType::None, "OK"}, Case{ButtonType::Ok, "Ok"}, Case{ButtonType::No, "No"},
                         Case{ButtonType::Confirm, "Confirm"}, Case{ButtonType::Exit, "Exit"},
                         Case{ButtonType::None, "OK"}}) {
        SCOPED_TRACE(c.caption);
        board->UpdatePanel(ConfirmData(std::string("Type ") + c.caption, Button(c.type, "b")));
        EXPECT_EQ(TextAt(*board, "Window/Card/Button/Label"), c.caption);
        EXPECT_EQ(TextAt(*board, "Window/Card/Message"), std::string("Type ") + c.caption);
    }
}

TEST_F(BoardRun, UpdatingADialogueChangesOnlyItsMessage) {
    DialogueMessageBoard* board = Create<DialogueMessageBoard>(kDialoguePopup);
    ASSERT_NE(board, nullptr);
    board->Initialize(DialogueData("Leave?", Button(ButtonType::Ok, "yes"), Button(ButtonType::None, "no")));
    EXPECT_EQ(TextAt(*board, "Window/Card/ConfirmButton/Label"), "Ok");
    EXPECT_EQ(TextAt(*board, "Window/Card/DeclineButton/Label"), "NO");

    board->UpdatePanel(DialogueData("Really leave?", Button(ButtonType::Exit, "yes"), Button(ButtonType::Confirm, "no")));
    EXPECT_EQ(TextAt(*board, "Window/Card/Message"), "Really leave?");
    EXPECT_EQ(TextAt(*board, "Window/Card/ConfirmButton/Label"), "Ok");
    EXPECT_EQ(TextAt(*board, "Window/Card/DeclineButton/Label"), "NO");

    board->Initialize(DialogueData("Again?", Button(ButtonType::None, "yes"), Button(ButtonType::No, "no")));
    EXPECT_EQ(TextAt(*board, "Window/Card/ConfirmButton/Label"), "YES");
    EXPECT_EQ(TextAt(*board, "Window/Card/DeclineButton/Label"), "No");
}

// A press on the shown board runs the caller's callback of that button, then asks the
// manager to hide the board; the callback of a later update is the one that runs.
TEST_F(BoardRun, PressingAButtonRunsItsCallbackAndThenAsksToHideTheBoard) {
    const std::string hide = std::string("hide ") + kDialoguePopup;
    for (const char* button : {"ConfirmButton", "DeclineButton"}) {
        SCOPED_TRACE(button);
        m_events.clear();
        DialogueMessageBoard* board = Create<DialogueMessageBoard>(kDialoguePopup);
        ASSERT_NE(board, nullptr);
        board->Initialize(DialogueData("Leave?", Button(ButtonType::Ok, "old confirm"), Button(ButtonType::No, "old decline")));
        ASSERT_NO_FATAL_FAILURE(ShowAndWait(*board));
        board->UpdatePanel(DialogueData("Leave?", Button(ButtonType::Ok, "confirm"), Button(ButtonType::No, "decline")));
        ASSERT_NO_FATAL_FAILURE(Press(*board, std::string("Window/Card/") + button));
        const char* expected = std::string(button) == "ConfirmButton" ? "confirm" : "decline";
        EXPECT_THAT(m_events, testing::ElementsAre(expected, hide));
        Engine::Destroy(&board->GetGameObject());
        m_runtime.Frame();
    }

    m_events.clear();
    ConfirmMessageBoard* confirm = Create<ConfirmMessageBoard>(kConfirmPopup);
    ASSERT_NE(confirm, nullptr);
    confirm->Initialize(ConfirmData("Saved", UiMessageBoardButton(ButtonType::Ok, nullptr)));
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(*confirm));
    ASSERT_NO_FATAL_FAILURE(Press(*confirm, "Window/Card/Button"));
    EXPECT_THAT(m_events, testing::ElementsAre(std::string("hide ") + kConfirmPopup)) << "no action: only closes";
}

TEST_F(BoardRun, DataOfAnotherClassIsAnErrorAndTheBoardShowsItsDefaults) {
    ConfirmMessageBoard* board = Create<ConfirmMessageBoard>(kConfirmPopup);
    ASSERT_NE(board, nullptr);
    board->Initialize(NotificationData("Wrong", 2));
    EXPECT_TRUE(m_log.Contains(Engine::LogLevel::Error,
                               "ConfirmMessageBoard takes panel data of Zarvo::Meta::Core::UI::ConfirmMessageBoardData, not of "
                               "Zarvo::Meta::Core::UI::NotificationMessageBoardData"));
    EXPECT_EQ(board->Data(), nullptr);
    EXPECT_NE(board->BaseData(), nullptr);
    EXPECT_EQ(TextAt(*board, "Window/Card/Message"), "");
    EXPECT_EQ(TextAt(*board, "Window/Card/Button/Label"), "OK");
    board->OnClick();
    EXPECT_THAT(m_events, testing::ElementsAre(std::string("hide ") + kConfirmPopup));
}

// At 60 frames a second: the first step, inside Initialize, counts the frame's time at once,
// so 2 s have passed 120 frames later.
TEST_F(BoardRun, ANotificationAsksToBeHiddenOnceItsLifetimeHasPassed) {
    NotificationMessageBoard* board = Create<NotificationMessageBoard>(kNotificationPopup);
    ASSERT_NE(board, nullptr);
    board->Initialize(NotificationData("Error, try again", 0));
    EXPECT_THAT(m_events, testing::ElementsAre(std::string("hide ") + kNotificationPopup)) << "inside Initialize";
    EXPECT_EQ(TextAt(*board, "Window/Toast/Card/Message"), "Error, try again");

    m_events.clear();
    board->Initialize(NotificationData("Error, try again", 2));
    board->ShowPanel(false);
    EXPECT_EQ(FramesUntilHide(), 120);
    EXPECT_EQ(FramesUntilHide(60), -1) << "it asks once";
}

// An update sets the time back to 0 in the running routine; the update's frame is counted
// from the next one on. A de-initialised board stops counting.
TEST_F(BoardRun, UpdatingANotificationRestartsItsLifetime) {
    NotificationMessageBoard* board = Create<NotificationMessageBoard>(kNotificationPopup);
    ASSERT_NE(board, nullptr);
    board->Initialize(NotificationData("Error, try again", 2));
    m_runtime.RunFrames(90);
    board->UpdatePanel(NotificationData("Still failing", 2));
    EXPECT_EQ(TextAt(*board, "Window/Toast/Card/Message"), "Still failing");
    EXPECT_EQ(FramesUntilHide(), 121);

    m_events.clear();
    board->Initialize(NotificationData("Error, try again", 2));
    board->Initialize(NotificationData("Error, try again", 2));
    EXPECT_EQ(FramesUntilHide(), 120) << "a second Initialize replaces the routine";
    EXPECT_EQ(m_events.size(), 1u);

    m_events.clear();
    board->Initialize(NotificationData("Error, try again", 2));
    m_runtime.RunFrames(30);
    board->DeInitialize();
    EXPECT_EQ(FramesUntilHide(200), -1);
}

}  // namespace
}  // namespace Zarvo::Meta::Core::UI
