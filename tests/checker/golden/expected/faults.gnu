faults.kez:3: Variable count is already defined
faults.kez:4: Undefined variable total in (=) function
faults.kez:7: You cannot assign a value to the event constant NOTE
faults.kez:8: Unrecognised function (transpose)
faults.kez:10: Unclosed quotes
faults.kez: warning: Unclosed parenthesis Count 2
