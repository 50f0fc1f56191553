call_forms.kez:3: Missing space after (forEachEvent) event processing function
call_forms.kez:4: Missing space after (do) control flow function
call_forms.kez:5: Missing space after (if) control flow function
call_forms.kez:6: Missing space after (==) relational function
call_forms.kez:6: Undefined variable a in (==) function
call_forms.kez:6: Undefined variable b in (==) function
call_forms.kez:7: Missing space after (+) maths function
call_forms.kez:7: Undefined variable x in (+) function
call_forms.kez:8: Missing space after (insert) buffer function
call_forms.kez:10: Missing space after (SetCurrentTrack) special function
call_forms.kez:11: Missing space after (FileSave) file menu function
call_forms.kez:14: Unrecognised function (EditQuantize40)
call_forms.kez:15: Unrecognised function (TrackLoop)
call_forms.kez:16: You cannot assign a value to the event constant NOTE
call_forms.kez:17: You cannot assign a value to the placeholder NIL
call_forms.kez:18: You cannot assign a value to the constant TRUE
call_forms.kez:22: Undefined variable NOTEs in (=) function
call_forms.kez:23: You cannot use the event constant NOTE as a (getInt) input function variable
call_forms.kez:24: You cannot use the TIMEBASE constant as a (getTime) input function variable
call_forms.kez:25: You cannot use the placeholder NIL as a (getWord) input function variable
call_forms.kez:26: Missing space after (getInt) input function
call_forms.kez: warning: Unclosed parenthesis Count -4
