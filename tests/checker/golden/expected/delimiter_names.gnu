delimiter_names.kez:6: Undefined variable x in (=) function
delimiter_names.kez:8: Undefined variable n in (=) function
delimiter_names.kez:10: Undefined variable n in (=) function
delimiter_names.kez:10: Undefined variable -neg in (=) function
delimiter_names.kez:11: Undefined variable same in (undef) function
delimiter_names.kez:13: Unclosed quotes
delimiter_names.kez:15: Missing space after (EditCut40) edit and process menu function
delimiter_names.kez:15: Undefined variable x in (EditCut40) function
delimiter_names.kez:16: Missing space after (FileSaveAs) file menu function
delimiter_names.kez: warning: Unclosed parenthesis Count 2
