-- Neovim, headless, as a client of kez-lsp: opens a script as Windows-1252
-- with CR LF, waits for the diagnostics, asks for completion, hover,
-- signature help and formatting, edits the script (incremental changes),
-- waits for the new diagnostics, and writes all it got to KEZ_OUT.
--   nvim --headless -u NONE -i NONE -n -c "luafile kez_lsp_test.lua"
-- with KEZ_LSP (the server), KEZ_SCRIPT (the script) and KEZ_OUT set.

local server = os.getenv("KEZ_LSP")
local script = os.getenv("KEZ_SCRIPT")
local out_path = os.getenv("KEZ_OUT")
local out = {}
local function say(line) table.insert(out, line) end
local function finish(code)
  local f = assert(io.open(out_path, "wb"))
  f:write(table.concat(out, "\n") .. "\n")
  f:close()
  vim.cmd(code == 0 and "qa!" or "cq!")
end

local ok, err = pcall(function()
  -- The set-up a user puts in init.lua: scripts are Windows-1252 with
  -- CR LF, and kez-lsp serves every *.kez buffer.
  vim.opt.fileencodings = "cp1252"
  vim.opt.fileformats = "dos"
  local client_id
  vim.api.nvim_create_autocmd({ "BufReadPost" }, {
    pattern = "*.kez",
    callback = function(args)
      vim.bo[args.buf].filetype = "kez"
      client_id = client_id or vim.lsp.start_client({
        name = "kez-lsp",
        cmd = { server, "--debounce", "50" },
        capabilities = vim.tbl_deep_extend("force", vim.lsp.protocol.make_client_capabilities(),
          { textDocument = { completion = { completionItem = { snippetSupport = true } } } }),
        root_dir = vim.fn.fnamemodify(args.file, ":p:h"),
      })
      vim.lsp.buf_attach_client(args.buf, client_id)
    end,
  })

  vim.cmd("edit " .. vim.fn.fnameescape(script))
  local buf = vim.api.nvim_get_current_buf()
  say("fileencoding=" .. vim.bo.fileencoding .. " fileformat=" .. vim.bo.fileformat)

  local function diagnostics(title)
    say("== " .. title)
    local list = vim.diagnostic.get(buf)
    table.sort(list, function(a, b)
      if a.lnum ~= b.lnum then return a.lnum < b.lnum end
      return a.col < b.col
    end)
    for _, d in ipairs(list) do
      say(string.format("%d:%d-%d:%d %s %s", d.lnum, d.col, d.end_lnum, d.end_col,
        vim.diagnostic.severity[d.severity], d.message:gsub("\r", "\\r"):gsub("\n", "\\n")))
    end
  end
  local function request(method, params)
    local responses = vim.lsp.buf_request_sync(buf, method, params, 5000)
    assert(responses, method .. ": no answer")
    for _, r in pairs(responses) do
      assert(not r.err, method .. ": " .. vim.inspect(r.err))
      return r.result
    end
  end
  local function at(line, character)
    return { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = line, character = character } }
  end

  assert(vim.wait(5000, function() return #vim.diagnostic.get(buf) > 0 end, 20), "no diagnostics")
  diagnostics("diagnostics on open")

  say("== completion after (ins")
  local completion = request("textDocument/completion", at(7, 4))
  for _, item in ipairs(completion.items) do
    say(item.label .. " | " .. (item.detail or "") .. " | " .. item.textEdit.newText)
  end

  say("== hover on the second argument of insert")
  say(request("textDocument/hover", at(6, 10)).contents.value)

  say("== signature help there")
  local help = request("textDocument/signatureHelp", at(6, 10))
  local signature = help.signatures[help.activeSignature + 1]
  local p = signature.parameters[help.activeParameter + 1].label
  say(signature.label .. " -> " .. signature.label:sub(p[1] + 1, p[2]))

  say("== formatting")
  local edits = request("textDocument/formatting",
    { textDocument = { uri = vim.uri_from_bufnr(buf) }, options = { tabSize = 8, insertSpaces = false } })
  vim.lsp.util.apply_text_edits(edits, buf, "utf-16")
  for i, line in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, true)) do
    say(string.format("%2d|%s", i, line:gsub("\t", "<TAB>")))
  end

  -- Typing: the client sends incremental changes; the diagnostics follow.
  -- (Neovim keeps columns as byte offsets into its UTF-8 lines.)
  say("== after fixing lines 5 and 8 and closing the last block")
  vim.api.nvim_buf_set_text(buf, 4, 6, 4, 7, { "n" })
  vim.api.nvim_buf_set_text(buf, 7, 2, 7, 5, { "insert 0 1 NOTE 60 100 120)" })
  vim.api.nvim_buf_set_lines(buf, -1, -1, true, { ")" })
  assert(vim.wait(5000, function() return #vim.diagnostic.get(buf) == 2 end, 20),
    "the diagnostics did not follow the change")
  diagnostics("diagnostics after the change")

  vim.lsp.stop_client(client_id)
  assert(vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 20), "kez-lsp did not stop")
  say("== stopped")
end)

if not ok then
  say("FAILED: " .. tostring(err))
  finish(1)
else
  finish(0)
end
