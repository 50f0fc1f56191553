declarations.kez:3: Variable count is already defined
declarations.kez:4: Variable x is already defined
declarations.kez:5: Variable -count is already defined
declarations.kez:7: Undefined variable w in (int) function
declarations.kez:8: Undefined variable twoSpaces in (int) function
declarations.kez:9: Missing space after (int) variable declaration
declarations.kez:10: Missing space after (int) variable declaration
declarations.kez:11: Missing space after (int) variable declaration
declarations.kez:11: Undefined variable eger in (int) function
declarations.kez:11: Undefined variable q in (int) function
declarations.kez:12: You cannot use the event constant name NOTE as a variable name
declarations.kez:13: You cannot use the event variable name Note.Key as a variable name
declarations.kez:14: You cannot use the marker variable name Now as a variable name
declarations.kez:15: You cannot use the placeholder NIL as a variable name
declarations.kez:16: You cannot use the constant TRUE as a variable name
declarations.kez:22: Undefined variable nothing in (undef) function
declarations.kez:23: You cannot undefine the event constant NOTE
declarations.kez:25: Missing space after (undef) variable function
declarations.kez:27: Undefined variable x in (=) function
declarations.kez:27: Undefined variable y in (=) function
