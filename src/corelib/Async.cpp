// Delayed calls: filled in by the scheduler's implementation.
