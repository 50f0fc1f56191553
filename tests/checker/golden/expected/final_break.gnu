final_break.kez:2: Undefined variable m in (=) function
