// An empty source: a library made of whole archives of the layers below still needs one.
