-- wrk script: POSTs the upload form in $FORM_FILE to /SaveChallenge.php.
local file = assert(io.open(os.getenv("FORM_FILE"), "rb"))
wrk.method = "POST"
wrk.body = file:read("*a")
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
file:close()
