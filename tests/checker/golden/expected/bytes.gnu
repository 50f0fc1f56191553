bytes.kez: warning: LF line ends (KEZ scripts use CR LF)
bytes.kez:3: Undefined variable \n in (=) function
bytes.kez:4: Undefined variable \x00 in (=) function
bytes.kez:6: Undefined variable zzÿ in (=) function
