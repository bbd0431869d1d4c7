#pragma once

// The mode of an input page or bill editor.
enum class TOpType { otAdd, otEdit, otView };
