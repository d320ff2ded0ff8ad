// TaskStatus: how an asynchronous call of the remote-configuration and messaging back ends ended.
#pragma once

namespace Corvane::QuorumSDK::Core {

enum class TaskStatus { Completed, Faulted, Cancelled };

}  // namespace Corvane::QuorumSDK::Core
