// The parser comparison tests against syn live here.
