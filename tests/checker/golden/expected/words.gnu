words.kez:6: Undefined variable 1x in (=) function
words.kez:7: Undefined variable NOTE1 in (=) function
words.kez:8: Undefined variable 1. in (=) function
words.kez:8: Undefined variable abc in (=) function
words.kez:10: Undefined variable x in (=) function
words.kez:13: Unclosed quotes
words.kez:16: Function has not been defined
words.kez:17: Function has not been defined
words.kez:18: Function has not been defined
words.kez:18: Unrecognised function (foo)
words.kez:19: Unrecognised function (foo\r\n)
words.kez:20: Unrecognised function (NOTEx\r\n)
words.kez:21: Undefined variable NOTEx\r\n in (=) function
words.kez: warning: Unclosed parenthesis Count 5
