// Game analytics events.
