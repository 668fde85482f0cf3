// The result codes of a message box: which button closed it. Kept apart from
// the box itself so that code without widgets can ask through a host and read
// the answer.
#pragma once

namespace platform {

enum MsgResult : int {
    MsgOK = 1,
    MsgCancel = 2,
    MsgAbort = 3,
    MsgRetry = 4,
    MsgIgnore = 5,
    MsgYes = 6,
    MsgNo = 7,
};

}  // namespace platform
