"""The plants' texts, keyed by picture stem: English title, Chinese encyclopaedia text,
Chinese nursery rhyme (one line per row) and English encyclopaedia text."""

TEXTS = {
    "cucumber_": (
        "Cucumber",
        "黄瓜是葫芦科的一年生蔓生植物，老家在印度一带，相传是汉代张骞出使西域时带回中国的，所以古时候也叫“胡瓜”。黄瓜的茎上长着卷须，能攀着架子往上爬。它开黄色的小花，结出的果实长长的，表皮上有许多小刺。我们平常吃的黄瓜是嫩果，里面九成以上都是水分，清脆爽口，可以生吃、凉拌，也可以炒菜。",
        "小黄瓜，爬高架，\n头戴一朵小黄花，\n身穿绿衣满身刺，\n咬一口，脆嘎嘎！",
        "The cucumber is a climbing plant of the gourd family that first grew in India. Its stems have curly tendrils that hold on to fences and poles as the plant climbs. Yellow flowers turn into long green fruits with little bumps and prickles. We usually pick cucumbers while they are young and crunchy. They are about 95 percent water, so they are cool and refreshing to eat raw, in salads or as pickles."),
    "wax_gourd_": (
        "Winter Melon",
        "冬瓜是葫芦科的一年生蔓生草本植物，原产于中国南部和印度。它的果实又大又长，一个冬瓜常常有十几斤重，大的能超过五十斤。成熟的冬瓜表皮上有一层白色的粉霜，好像冬天落下的白霜，所以叫冬瓜。冬瓜虽然夏天成熟，却很耐放，可以一直储存到冬天。冬瓜水分多、热量低，可以煮汤、清炒，是夏天清凉解暑的好蔬菜。",
        "大冬瓜，胖娃娃，\n躺在藤下睡大觉，\n身上撒满白粉霜，\n煮成汤来清又鲜。",
        "The winter melon, also called wax gourd, is a vine of the gourd family from southern China and India. Its fruit is huge: one melon can weigh more than ten kilograms! When it is ripe, its green skin is covered with a white, waxy powder that looks like frost, which is how it got its name. A winter melon keeps for many months after picking. People cook it in soups and stir-fries."),
    "tomato_": (
        "Tomato",
        "西红柿又叫番茄，是茄科植物，老家在南美洲的安第斯山区。很久以前，欧洲有些人以为它有毒，只把它种在花园里观赏，后来才发现它又好吃又有营养。西红柿的花是黄色的，果实刚长出来是绿色的，成熟后变成红色，也有黄色和粉色的品种。西红柿含有丰富的维生素C和番茄红素，可以生吃，也可以做成番茄炒蛋、番茄汤和番茄酱。",
        "西红柿，圆溜溜，\n青青脸儿变红头，\n挂在枝上像灯笼，\n酸酸甜甜乐悠悠。",
        "The tomato comes from the Andes mountains of South America. Long ago, some people in Europe thought tomatoes were poisonous and grew them only as pretty garden plants. Today they are one of the most popular foods in the world. Tomato plants have small yellow flowers. The fruits start green and turn red, yellow or even purple when ripe. Tomatoes are rich in vitamin C. Botanists call them fruits, but cooks use them as vegetables."),
    "carrot_": (
        "Carrot",
        "胡萝卜是伞形科植物，原产于亚洲西部，大约在元朝时传入中国，因为从“胡地”传来，样子又有点像萝卜，所以叫胡萝卜。我们吃的是它橙红色的肉质根，长在泥土里，地面上只露出一簇细细的、像羽毛一样的绿叶子。胡萝卜含有丰富的胡萝卜素，在身体里能变成维生素A，对眼睛很有好处。胡萝卜可以生吃、炒菜、炖汤，还能榨成果汁。",
        "胡萝卜，真奇怪，\n绿色辫子头上戴，\n红红身子土里藏，\n拔呀拔呀拔出来！",
        "Carrots were first grown in Central Asia, in the area around today's Afghanistan. The part we eat is the root, which grows down into the soil, while feathery green leaves grow above the ground. Early carrots were purple or yellow; orange carrots became popular in Europe a few hundred years ago. Carrots contain beta-carotene, which our bodies turn into vitamin A to help keep our eyes healthy."),
    "broccoli_": (
        "Broccoli",
        "西兰花又叫绿菜花、青花菜，是十字花科的蔬菜，和卷心菜是近亲，原产于地中海沿岸。我们吃的“花球”其实是许多还没有开放的小花蕾挤在一起，如果不及时采收，这些花蕾就会开出一朵朵黄色的小花。西兰花营养丰富，含有很多维生素C、膳食纤维和钙，被人们称为“蔬菜皇冠”。炒西兰花的时候别煮太久，这样颜色翠绿，味道也最好。",
        "西兰花，像小树，\n一棵一棵绿茸茸，\n小小花蕾挤一起，\n多吃蔬菜身体棒。",
        "Broccoli belongs to the cabbage family and comes from the lands around the Mediterranean Sea. The green head we eat is made of hundreds of tiny flower buds packed tightly together. If the farmer waits too long, the buds open into little yellow flowers. Broccoli has lots of vitamin C, fibre and calcium. It looks like a small green tree, and it tastes best when it is cooked only briefly."),
    "Chinese_cabbage_": (
        "Chinese Cabbage",
        "白菜是十字花科的蔬菜，原产于中国，已经有几千年的种植历史，古人叫它“菘”。白菜的叶子一层一层紧紧地抱在一起，形成一个长圆形的菜球，外面的叶子是绿色的，里面的叶子又白又嫩。白菜很耐寒，常常夏末秋初种下，秋冬收获，以前北方人家家户户都会储存许多大白菜过冬。白菜可以炒、炖、做馅，还能腌成酸菜和泡菜，俗话说“百菜不如白菜”。",
        "大白菜，绿叶边，\n一层一层裹得严，\n冬天储在菜窖里，\n包成饺子香又甜。",
        "Chinese cabbage has been grown in China for thousands of years. Its leaves wrap tightly around each other to form a tall, oval head, green on the outside and pale and tender inside. It likes cool weather: farmers plant it in late summer and harvest it in autumn. In northern China, families used to store piles of it to eat all winter. It is used in soups, stir-fries, dumplings and kimchi."),
    "eggplant_": (
        "Eggplant",
        "茄子是茄科植物，原产于印度和东南亚，很早以前就传到了中国。茄子的花是淡紫色的，有黄色的花蕊。果实的形状有长条的、圆圆的，也有像鸡蛋一样的；颜色大多是紫色，也有白色和绿色的。英语里叫它“鸡蛋植物”，就是因为有一种白色的小茄子长得像鸡蛋。茄子的肉软软的，很会吸收汤汁和油，做成红烧茄子、鱼香茄子都非常好吃。",
        "紫茄子，亮晶晶，\n穿着紫袍戴绿帽，\n挂在枝头摇呀摇，\n做成菜来香喷喷。",
        "The eggplant first grew in India and Southeast Asia. It is a cousin of the tomato and the potato. Its pretty flowers are light purple with yellow centres. Most eggplants are dark purple and shiny, but some are white, green or striped. It is called 'eggplant' because some old varieties were small, white and shaped like eggs. Its soft flesh soaks up sauces, which makes it delicious in many dishes."),
    "potato_": (
        "Potato",
        "土豆的学名叫马铃薯，是茄科植物，老家在南美洲的安第斯山区，当地人已经种了几千年。我们吃的土豆是长在地下的块茎，它其实是变粗的茎，表面那些小小的“芽眼”能长出新芽。把带芽眼的土豆切成小块种下去，就能长出新的土豆。土豆会开白色或紫色的小花。土豆是世界上最重要的粮食作物之一，可以炒、炖、烤，还能做成土豆泥和薯条。",
        "小土豆，圆滚滚，\n藏在地下捉迷藏，\n挖开泥土瞧一瞧，\n一窝一窝挤满筐。",
        "Potatoes come from the Andes mountains of South America, where people have grown them for thousands of years. The potato we eat is a tuber: a swollen part of the stem that grows underground. Its little 'eyes' can sprout into new plants, so farmers plant pieces of potato instead of seeds. Above the ground, the plant has leafy stems and white or purple flowers. Potatoes are one of the world's most important foods."),
    "spinach_": (
        "Spinach",
        "菠菜是苋科植物，原产于古代波斯，也就是今天的伊朗一带，唐朝时从尼泊尔传入中国，最早叫“波斯菜”。菠菜的叶子是深绿色的，像一个个小铲子，根是红色的，所以也有人叫它“红嘴绿鹦哥”。菠菜喜欢凉爽的天气，长得很快。它含有维生素、胡萝卜素和铁等营养，可以清炒、凉拌、做汤。烹调前用开水焯一下，吃起来就不会涩口了。",
        "绿菠菜，红嘴巴，\n像只鹦哥站地下，\n吃了菠菜有力气，\n长大变成大力士。",
        "Spinach first grew in ancient Persia, which is Iran today. It travelled to China more than 1,300 years ago. Spinach has dark green leaves shaped a bit like small spades, and its roots are often pink or red. It likes cool weather and grows quickly, so farmers can harvest it just a few weeks after sowing. Spinach contains vitamins and minerals, and it can be eaten raw in salads or cooked."),
    "bell_pepper_": (
        "Bell Pepper",
        "灯笼椒又叫甜椒、菜椒，是茄科辣椒属的植物，祖先生长在中美洲和南美洲。它的果实又大又厚，四四方方，挂在枝上就像一个个小灯笼，所以叫灯笼椒。灯笼椒刚长出来是绿色的，成熟后会变成红色、黄色或橙色。它和辣椒是一家人，但几乎一点儿也不辣，味道甜甜的。灯笼椒的维生素C含量很高，可以生吃，也可以炒菜。",
        "灯笼椒，挂枝头，\n红的黄的绿油油，\n一点不辣甜滋滋，\n小朋友们抢着吃。",
        "The bell pepper comes from Central and South America. It belongs to the same family as chilli peppers, but it is sweet and not spicy at all. Its fruit is big, thick and shaped like a bell or a little lantern. Bell peppers start green, and many turn red, yellow or orange as they ripen. They are full of vitamin C. You can eat them raw and crunchy, or cooked in many dishes."),
    "ternip_": (
        "Daikon",
        "白萝卜是十字花科的蔬菜，在中国已经种了两千多年。我们吃的是它又粗又长的白色肉质根，有的能长到几十厘米长。白萝卜的上半截常常露出地面，晒到阳光后会变成浅绿色。它的叶子大大的，边缘有许多裂口。白萝卜水分很多，味道脆甜，有一点点辣。人们常说“冬吃萝卜夏吃姜”，冬天用白萝卜炖汤、做菜，暖和又好吃。",
        "白萝卜，白又胖，\n一半身子土里藏，\n拔呀拔，拔不动，\n大家一起来帮忙。",
        "The daikon is a large white radish grown in China, Japan and Korea for a very long time. The part we eat is the thick, white root, which can grow longer than a child's arm. The top of the root often pokes out of the soil and turns pale green in the sunlight. Daikon is juicy and crunchy with a mild, slightly peppery taste. It is eaten raw, pickled, or cooked in soups and stews."),
    "celery_": (
        "Celery",
        "芹菜是伞形科植物，原产于地中海沿岸的沼泽地带，喜欢凉爽湿润的环境。我们吃的主要是它长长的叶柄，一根一根挤在一起，里面有许多细细的纤维，吃起来“嘎吱嘎吱”响。芹菜有一股特别的香味，这是因为它含有芳香油。中国很早就种植芹菜了，常见的有本地芹菜和西芹。芹菜的叶子也能吃，营养一点儿也不比茎差呢。",
        "小芹菜，长又长，\n一根一根排成行，\n咬一口，脆又香，\n多吃芹菜身体棒。",
        "Celery first grew in damp, marshy places around the Mediterranean Sea. The long, crunchy parts we eat are leaf stalks, which grow in a bunch from the base of the plant. They are full of water and tough little strings of fibre. Celery has a strong, fresh smell because it contains fragrant oils. Its leaves can be eaten too. People enjoy celery raw with dips, or cooked in soups and stir-fries."),
    "onion_": (
        "Onion",
        "洋葱是石蒜科葱属的植物，原产于亚洲西部，古埃及人在五千多年前就开始种植它了，因为从外国传来，所以叫“洋”葱。我们吃的是它长在地下的鳞茎，由一层一层的肉质鳞片包在一起，最外面是一层薄薄的干皮，有黄色、紫红色和白色的。切洋葱时会流眼泪，是因为它会放出一种刺激眼睛的气体。洋葱可以炒菜、做汤，生吃有点辣，煮熟后变得甜甜的。",
        "小洋葱，圆滚滚，\n穿了一层又一层，\n剥呀剥，切呀切，\n辣得眼泪流下来。",
        "Onions were first grown in western and central Asia, and the ancient Egyptians grew them more than 5,000 years ago. The onion is a bulb: layers of thick, juicy leaves wrapped tightly around each other underground, covered by a thin, papery skin. Onions can be yellow, red or white. When you cut one, it releases a gas that makes your eyes water. Raw onions taste sharp, but cooked onions become soft and sweet."),
    "cabbage_": (
        "Cabbage",
        "卷心菜的学名叫结球甘蓝，也叫包菜、圆白菜，是十字花科的蔬菜，原产于地中海沿岸。它的叶子很宽大，表面有一层蜡质，能让雨水滑下去，也不怕冷。长大以后，里面的叶子一层一层紧紧地卷在一起，形成一个又圆又结实的菜球，所以叫卷心菜。一个卷心菜能有一两公斤重。它含有丰富的维生素C，可以炒、煮、凉拌，还能做成泡菜。",
        "卷心菜，卷呀卷，\n一层一层卷成球，\n剥开一片又一片，\n心儿藏在最里头。",
        "Cabbage comes from the coasts of the Mediterranean Sea and is a cousin of broccoli and cauliflower. Its wide leaves have a waxy coating that helps rain run off. As the plant grows, its inner leaves curl tightly around each other to form a round, firm head that can weigh a kilogram or more. Cabbages can be green, white or purple. They are rich in vitamin C and are eaten cooked, raw in salads, or pickled."),
    "pumpkin_": (
        "Pumpkin",
        "南瓜是葫芦科的一年生蔓生植物，原产于美洲，明朝时传入中国。南瓜的藤蔓爬得很远，叶子大大的，开出喇叭一样的金黄色花朵。它的果实有圆的、扁圆的，也有长长的，颜色有橙色、黄色和绿色。世界上最大的南瓜有一千多公斤重呢！南瓜又甜又面，可以蒸、煮、熬粥，南瓜子炒熟了也很香。秋天南瓜丰收的时候，有的地方还会把它做成灯笼。",
        "大南瓜，黄澄澄，\n藤儿爬呀爬得长，\n开出喇叭小黄花，\n结个南瓜像太阳。",
        "Pumpkins come from the Americas, where people grew them thousands of years ago. The plant is a long, creeping vine with huge leaves and big yellow flowers shaped like trumpets. Its fruit is usually round and orange, though some pumpkins are white, green or striped. The biggest pumpkins in the world weigh over a thousand kilograms! Pumpkins are cooked in soups, pies and porridge, and their seeds make a tasty snack."),
    "lettuce_": (
        "Lettuce",
        "生菜是菊科莴苣属的草本植物，原产于地中海沿岸，因为适合生吃，所以叫生菜。生菜的叶子又大又嫩，颜色嫩绿，有的叶子边缘皱皱的，像花边一样；有的会长成一个圆圆的菜球，叫结球生菜。生菜喜欢凉爽的天气，长得很快，一两个月就能收获。生菜清脆多汁，常常用来做沙拉、夹汉堡，也可以清炒或者蘸酱吃。掰开生菜的茎，还会流出白色的汁液呢。",
        "小生菜，绿油油，\n花边裙子转圈圈，\n洗洗干净生着吃，\n脆脆嫩嫩好爽口。",
        "Lettuce is a leafy vegetable of the daisy family that first grew around the Mediterranean Sea. Its soft, tender leaves can be smooth or frilly, green or red, and some kinds grow into a tight, round head. Lettuce likes cool weather and grows quickly, so it can be picked just a month or two after sowing. Because it is crisp and juicy, it is mostly eaten raw in salads and sandwiches. Its broken stems leak a milky white sap."),
    "apple_": (
        "Apple",
        "苹果是蔷薇科的落叶乔木，祖先生长在中亚的天山一带，现在世界上有几千个苹果品种。春天，苹果树开出白色带粉红的花，蜜蜂飞来帮忙传粉，花谢以后就结出小小的果子，到了秋天就长成又大又甜的苹果。苹果有红的、黄的和绿的。苹果营养丰富，人们常说“一天一苹果，医生远离我”。种苹果要修剪枝条、疏花疏果，才能结出好果子。",
        "红苹果，圆又圆，\n挂在树上笑开颜，\n春天开花秋结果，\n咬一口呀甜又甜。",
        "Apple trees first grew wild in the Tian Shan mountains of Central Asia. Today there are thousands of kinds of apples around the world. In spring, the trees are covered with white and pink blossoms, and bees carry pollen from flower to flower. After the petals fall, tiny apples start to grow, and by autumn they are ripe. Apples can be red, yellow or green. They are crunchy, juicy and full of fibre."),
    "pitaya_": (
        "Dragon Fruit",
        "火龙果是仙人掌科植物，原产于中美洲的热带地区。它的茎是绿色的，有三条棱，像一条条绿色的长龙，需要靠着柱子或架子攀爬。火龙果的花非常大，是白色的，只在晚上开放，第二天早上就谢了，人们叫它“霸王花”，晒干的花还能煲汤。果实外皮是鲜红色的，上面长着绿色的鳞片，像一团火焰。果肉有白色和红色的，里面有许多黑色的小种子，吃起来又甜又软。",
        "火龙果，真漂亮，\n红红外衣绿鳞片，\n白白果肉黑芝麻，\n一口下去甜又香。",
        "The pitaya, or dragon fruit, is the fruit of a climbing cactus from Central America. Its green stems have three ridges and climb up posts and walls. Its huge white flowers open only at night and close the next morning, so bats and moths help to pollinate them. The bright pink fruit has green scales like flames. Inside, the white or red flesh is sweet and full of tiny black seeds that you can eat."),
    "orange_": (
        "Orange",
        "桔子是芸香科柑橘属的果树，原产于中国南方，已经有四千多年的栽培历史。桔树一年四季都长着绿油油的叶子，春天开出白色的小花，香味很浓。秋冬季节，果实由绿变成橙黄色，挂满枝头。桔子的皮很容易剥开，里面的果肉分成一瓣一瓣的，酸甜多汁，含有丰富的维生素C。桔子皮晒干以后叫“陈皮”，可以做药材和调料。",
        "小桔子，黄澄澄，\n挂满枝头像灯笼，\n剥开外衣瞧一瞧，\n一瓣一瓣抱得紧。",
        "Oranges and mandarins belong to the citrus family, which comes from southern China and Southeast Asia. People in China have grown them for thousands of years. The trees stay green all year. In spring they have small white flowers with a sweet smell. The fruits are green at first and turn orange in autumn and winter. Inside the peel, the juicy flesh is divided into segments. Oranges are full of vitamin C."),
    "cherry_": (
        "Cherry",
        "樱桃是蔷薇科的落叶果树，春天一到，满树开满白色或粉红色的花，非常好看。樱桃是春天最早成熟的水果之一，所以有“春果第一枝”的美称。它的果实小小的、圆圆的，常常两个挂在一起，颜色红得像玛瑙，也有黄色的品种。樱桃果肉多汁，酸甜可口，里面有一个硬硬的果核。樱桃很娇嫩，怕碰怕压，采摘的时候要轻轻地用手摘。",
        "小樱桃，红又圆，\n两个两个手牵手，\n挂在树上荡秋千，\n摘下一颗尝一尝。",
        "Cherry trees belong to the rose family. In spring they burst into clouds of white or pink blossoms. Cherries are among the first fruits to ripen in early summer. The small, round fruits hang on long stems, often in pairs, and each has one hard stone inside. Most cherries are deep red, but some are yellow with a pink blush. Birds love cherries too, so farmers sometimes cover the trees with nets."),
    "kiwi_fruit_": (
        "Kiwi",
        "猕猴桃是猕猴桃科的藤本植物，老家在中国，在山林里，猕猴很爱吃它的果实，所以叫猕猴桃。一百多年前，猕猴桃的种子被带到新西兰，在那里被改良并取名“奇异果”，后来传遍了全世界。猕猴桃的藤要爬在棚架上生长，开乳白色的花，结出的果实椭圆形，外面长着一层褐色的绒毛。切开后，翠绿的果肉里排着一圈黑色的小种子，酸甜多汁，维生素C含量非常高。",
        "猕猴桃，毛茸茸，\n挂在架上像铃铛，\n小猴看见笑哈哈，\n绿绿果肉甜又酸。",
        "The kiwi fruit is a climbing vine that first grew wild in the mountains of China, where it was called 'macaque peach' because monkeys loved to eat it. About a hundred years ago, seeds were taken to New Zealand, and the fruit was later named after the kiwi, a small brown bird. Kiwi vines grow on strong frames. The fuzzy brown fruits hide bright green flesh with tiny black seeds and plenty of vitamin C."),
    "pineapple_": (
        "Pineapple",
        "菠萝又叫凤梨，是凤梨科的植物，原产于南美洲。它不是长在树上的，而是长在地上，一棵菠萝植株只有一米左右高，叶子又长又硬，边缘有小刺，像一把把剑。菠萝的果实是由一百多朵小花结成的小果子挤在一起长成的，所以表面有一块块鳞片似的花纹，顶上还戴着一簇绿叶。把菠萝顶上的叶冠种进土里，还能长出新的菠萝呢！吃菠萝前用盐水泡一泡，嘴巴就不容易觉得扎了。",
        "菠萝菠萝头戴冠，\n身穿铠甲一块块，\n叶子尖尖像宝剑，\n切开黄黄甜又香。",
        "The pineapple comes from South America. It does not grow on a tree but on a short plant about one metre tall, with long, stiff, spiky leaves. Its fruit is made of more than a hundred small flowers that grow together into one big fruit, which is why its skin has a pattern of scales. It wears a crown of leaves on top, and if you plant the crown in soil, a new pineapple plant can grow!"),
    "pomegranate_": (
        "Pomegranate",
        "石榴是千屈菜科的落叶灌木或小乔木，原产于伊朗和中亚一带，相传是汉代从西域传入中国的。初夏时，石榴开出火红色的花朵，非常鲜艳，所以农历五月也叫“榴月”。秋天，果实成熟了，圆圆的，顶上有一个像小皇冠一样的萼片。剥开厚厚的外皮，里面挤满了一粒一粒红宝石般的籽儿，晶莹剔透，酸甜多汁。石榴籽多，人们把它当作多子多福、团团圆圆的象征。",
        "石榴娃，戴皇冠，\n红红脸蛋笑开颜，\n肚里装满红宝石，\n一颗一颗数不完。",
        "The pomegranate grows on a small tree or shrub that comes from Iran and nearby lands. In early summer it has bright red-orange flowers. In autumn the round fruits ripen, each with a little crown on top. Under the thick, leathery skin, hundreds of juicy red seeds are packed together like jewels. People eat the seeds or squeeze them for juice. In China, pomegranates are a symbol of a big, happy family."),
    "Hami_melon_": (
        "Cantaloupe",
        "哈密瓜是葫芦科甜瓜的一个品种，主要产在中国新疆，因为古时候哈密王把它作为贡品献给皇帝，所以得名哈密瓜。新疆白天阳光强烈、气温高，夜晚又很凉爽，昼夜温差大，瓜里积累的糖分就特别多，所以哈密瓜特别甜，人们称它“瓜中之王”。哈密瓜的形状是椭圆形的，外皮黄绿色，上面布满网状的花纹，果肉是橙色或白色的，又脆又甜。",
        "哈密瓜，甜蜜蜜，\n身穿一件网格衣，\n新疆太阳晒得足，\n切开一块笑眯眯。",
        "The Hami melon is a kind of cantaloupe from Xinjiang in western China. It is named after the city of Hami, whose king once sent these melons as a gift to the emperor. In Xinjiang, the days are hot and sunny while the nights are cool, which helps the melons store lots of sugar. Hami melons are oval, with a yellow-green skin covered in a net pattern and sweet, crunchy orange flesh inside."),
    "pawpaw_": (
        "Papaya",
        "我们常吃的木瓜叫番木瓜，是番木瓜科的植物，原产于美洲热带地区。番木瓜树长得很快，树干直直的，几乎没有分枝，大大的叶子像手掌一样长在树顶，果实就一串串地挂在树干上、叶子下面。木瓜刚长出来是绿色的，成熟后外皮变黄，果肉是橙红色的，又软又甜，中间有许多黑色的种子。青木瓜可以做菜，熟木瓜可以直接吃。",
        "木瓜树，高又直，\n绿色大伞头上撑，\n木瓜挂在树干上，\n一个一个像灯笼。",
        "The papaya comes from the tropical parts of the Americas. A papaya tree grows very fast and has a straight trunk with almost no branches. Its big leaves, shaped like giant hands, grow from the very top, and the fruits hang in bunches from the trunk just below them. Ripe papayas have yellow skin and soft, sweet orange flesh with many small black seeds in the middle. Green papayas are cooked as a vegetable."),
    "waxberry_": (
        "Chinese Bayberry",
        "杨梅是杨梅科的常绿乔木，原产于中国南方，浙江、江苏、福建等地都出产杨梅，已经有两千多年的栽培历史。杨梅树四季常绿，雌雄异株，只有雌树才会结果。每年夏至前后，杨梅就成熟了，圆圆的果实表面长满了小肉刺，颜色从红到紫黑，也有白色的品种。杨梅酸甜多汁，非常好吃，但是很不耐存放，采下来要尽快吃掉。杨梅还可以煮成杨梅汤，消暑解渴。",
        "小杨梅，圆溜溜，\n身穿红袄满身刺，\n酸酸甜甜真好吃，\n吃得嘴巴红通通。",
        "The Chinese bayberry, or yangmei, is an evergreen tree from southern China, where people have grown it for over 2,000 years. Some trees are male and some are female, and only the female trees bear fruit. The round berries ripen in early summer. Their bumpy skin turns from red to deep purple, and the juicy flesh is sweet and sour. Bayberries spoil quickly, so they must be eaten soon after picking."),
    "Litchi_chinensis_": (
        "Lychee",
        "荔枝是无患子科的常绿乔木，原产于中国南方，广东、广西、福建、海南都盛产荔枝。荔枝树春天开淡黄色的小花，初夏果实成熟，一串一串挂满枝头。荔枝的外壳红红的，上面有许多小疙瘩，剥开外壳，里面是晶莹洁白的果肉，又甜又多汁，中间有一颗棕色的果核。宋代诗人苏轼很爱吃荔枝，写下了“日啖荔枝三百颗，不辞长作岭南人”。",
        "红荔枝，一串串，\n穿着红衣挂树梢，\n剥开外衣白又胖，\n甜甜果汁往下淌。",
        "The lychee is an evergreen tree from southern China, where it has been grown for more than 2,000 years. In spring it has tiny pale-yellow flowers, and in early summer the fruits ripen in bunches. Each lychee has a bumpy, bright red shell. Inside is sweet, juicy, white flesh around a shiny brown seed. Long ago, lychees were carried on fast horses to the emperor's palace so they would arrive fresh."),
    "carambola_": (
        "Star Fruit",
        "杨桃又叫阳桃、五敛子，是酢浆草科的常绿小乔木，原产于东南亚，在中国的广东、广西、福建、台湾等地都有种植。杨桃树一年能开好几次花，花是紫红色的小花。杨桃的果实有五条高高的棱，横着切开，每一片都是一个漂亮的五角星，所以英语里叫它“星星果”。成熟的杨桃是金黄色的，果肉清脆多汁，酸酸甜甜，可以直接吃，也可以榨汁。",
        "小杨桃，黄澄澄，\n五个角儿尖又尖，\n横着切开看一看，\n满盘都是小星星。",
        "The carambola, or star fruit, grows on a small evergreen tree from Southeast Asia. The tree can flower several times a year, with tiny pinkish-purple flowers. The waxy fruit has five tall ridges. When you cut it across, every slice is shaped like a five-pointed star! Ripe carambolas are golden yellow, crisp and juicy, with a sweet and sour taste. They can be eaten fresh or added to salads and drinks."),
    "pear_": (
        "Pear",
        "梨是蔷薇科梨属的果树，中国是梨的故乡之一，已经有三千多年的种植历史。春天，梨树开满洁白的花朵，唐诗里说“忽如一夜春风来，千树万树梨花开”，就是用满树梨花来比喻雪景。梨的果实下面圆、上面细，有黄色、绿色和褐色的。梨肉脆嫩多汁，清甜爽口。中国有许多有名的梨，比如砀山酥梨、鸭梨和库尔勒香梨。人们还会用梨和冰糖煮梨水，润喉止咳。",
        "大鸭梨，黄又亮，\n挂在树上沉甸甸，\n咬上一口水汪汪，\n清清甜甜润心田。",
        "Pear trees belong to the rose family. China is one of the homelands of the pear, and people there have grown pears for about 3,000 years. In spring, pear trees are covered with snow-white blossoms. The fruits are usually round at the bottom and narrow at the top, and they can be yellow, green or brown. Pears are juicy and sweet. In China, people cook pears with rock sugar to soothe a sore throat."),
    "peach_": (
        "Peach",
        "桃是蔷薇科的落叶小乔木，原产于中国，已经有三千多年的栽培历史，后来从中国传到了世界各地。春天，桃树先开花后长叶，粉红色的桃花开满枝头，非常美丽。夏天，桃子成熟了，它的表皮上长着细细的绒毛，一边有一条浅浅的沟，颜色红里透白。桃肉柔软多汁，又香又甜，中间有一个坚硬的桃核。在中国，桃子象征着健康长寿，老人过生日时，人们常送“寿桃”。",
        "桃树开花红艳艳，\n蜜蜂嗡嗡采花蜜，\n桃子长得胖乎乎，\n毛茸茸的小脸蛋。",
        "The peach tree first grew in China, where people have cultivated it for thousands of years. In spring, pink blossoms appear on its bare branches before the leaves come out. In summer, the round fruits ripen. A peach has soft, fuzzy skin, a little groove down one side, and sweet, juicy flesh around a hard, wrinkly stone. In China, the peach is a symbol of a long and healthy life, and peach-shaped buns are served at birthdays."),
    "mango_": (
        "Mango",
        "芒果是漆树科的常绿大乔木，原产于印度和东南亚，已经有四千多年的种植历史，被称为“热带果王”。芒果树很高大，可以长到二三十米高，寿命也很长。它开淡黄色的小花，一串一串的，结出的果实长长的、扁扁的，有点像一颗大腰子。芒果熟了以后外皮变成黄色或带点红色，果肉金黄，又香又甜，中间有一个扁扁的大果核。有的人吃芒果会过敏，吃完要记得把嘴巴擦干净。",
        "大芒果，金灿灿，\n挂在树上弯弯腰，\n剥开黄皮香喷喷，\n一口一口甜到心。",
        "Mangoes come from India and Southeast Asia, where they have been grown for about 4,000 years. Mango trees are evergreen and can grow taller than a ten-storey building. They have clusters of tiny yellowish flowers. The fruits hang on long stems and are shaped a bit like a kidney. Ripe mangoes are yellow, orange or red, with sweet, golden flesh around one large, flat seed. Some people call the mango the king of fruits."),
    "muskmelon_": (
        "Honeydew Melon",
        "甜瓜是葫芦科的一年生蔓生植物，原产于非洲和亚洲的热带地区，在中国已经种了三千多年，古人叫它“甘瓜”。甜瓜的藤蔓在地上爬，叶子圆圆的，开黄色的小花，结出的瓜有圆的、椭圆的，颜色有白的、黄的、绿的，有的还带着花纹。香瓜、哈密瓜、白兰瓜都是甜瓜家族的成员。成熟的甜瓜有一股浓浓的香味，果肉香甜多汁，是夏天解暑的好水果。",
        "小甜瓜，地上爬，\n藤儿长，叶儿大，\n瓜儿熟了喷喷香，\n摘个甜瓜乐哈哈。",
        "The honeydew is a kind of sweet melon. Melons first grew in the warm parts of Africa and Asia, and people in China have grown them for about 3,000 years. The plant is a vine that creeps along the ground, with round leaves and small yellow flowers. A ripe honeydew has smooth, pale skin and sweet, juicy green flesh. Cantaloupes and Hami melons belong to the same melon family."),
    "rose_": (
        "Rose",
        "玫瑰是蔷薇科的落叶灌木，原产于中国，茎上长着许多尖尖的小刺，叶子是由好几片小叶组成的羽状复叶。玫瑰在初夏开花，花朵层层叠叠，有紫红色、粉红色、白色等颜色，散发着浓郁的香气。玫瑰花可以提炼玫瑰油，做成香水，还能做玫瑰花茶和玫瑰酱。在西方，人们常用玫瑰花表达爱意。摘玫瑰的时候要小心，别被刺扎到手哦！",
        "红玫瑰，开枝头，\n花儿香香惹人爱，\n身上长着小尖刺，\n想要摘它要小心。",
        "Roses are shrubs of the rose family that grow wild in many parts of the world, including China. Their stems are covered with sharp prickles, and each leaf is made of several small leaflets. Rose flowers have many soft, layered petals and can be red, pink, white or yellow. Many smell wonderful, and their oil is used to make perfume. After flowering, some roses grow bright red fruits called rose hips."),
    "cottonrose_hibiscus_": (
        "Cotton Rose",
        "这里说的芙蓉是木芙蓉，是锦葵科的落叶灌木或小乔木，原产于中国，四川成都种得特别多，所以成都也叫“蓉城”。木芙蓉在秋天开花，花朵又大又美，有白色、粉红色和深红色的。有一个品种叫“醉芙蓉”，花朵早上是白色的，中午变成粉红色，到傍晚又变成深红色，好像喝醉了酒一样，真有趣！木芙蓉的叶子很大，像手掌一样分成几裂。",
        "木芙蓉，秋天开，\n早上白来晚上红，\n好像喝醉小娃娃，\n一天换上三件衣。",
        "The cotton rose is a hibiscus shrub from China. It is the city flower of Chengdu, which is also called the 'Hibiscus City'. It blooms in autumn, when other flowers are fading. Its flowers are large, with five soft petals. One kind is amazing: its flowers open white in the morning, turn pink around noon and become deep red by evening, as if they were changing clothes! Its big leaves look like open hands."),
    "Pharbitis_nil_": (
        "Morning Glory",
        "牵牛花是旋花科的一年生缠绕草本植物，它的茎会沿着竹竿、篱笆一圈一圈地往上爬。牵牛花的叶子是心形的，花朵像一个个小喇叭，所以人们也叫它“喇叭花”，有蓝色、紫色、粉红色等颜色。牵牛花很勤劳，天刚亮就开花了，到了中午花就慢慢合上，所以英文名叫“早晨的荣耀”。它的种子叫“牵牛子”，是一味中药，不过有毒，不能随便吃。",
        "牵牛花，爬篱笆，\n吹起一个小喇叭，\n嘀嘀嗒，嘀嘀嗒，\n叫醒太阳早早起。",
        "The morning glory is a climbing vine that twists its stem around poles, fences and strings as it grows upward. It has heart-shaped leaves and flowers shaped like little trumpets, in blue, purple, pink or white. True to its name, each flower opens early in the morning and closes by the afternoon, so you have to get up early to see it. Its seeds are poisonous, so they must never be eaten."),
    "narcissus_": (
        "Narcissus",
        "水仙是石蒜科的多年生草本植物，中国水仙主要产于福建漳州和上海崇明。水仙长着一个像洋葱一样的鳞茎，只要把它放在装着清水和小石子的浅盆里，不用泥土也能长出碧绿的叶子，开出白色的花朵，花中间有一个金黄色的小杯子，所以也叫“金盏银台”。水仙在春节前后开放，香气清幽，是人们喜爱的年花。要注意，水仙的鳞茎有毒，可不能吃哦。",
        "水仙花，不用土，\n一盆清水一盆石，\n白白裙子金杯子，\n过年开花香扑扑。",
        "The Chinese narcissus grows from a bulb, like an onion. It does not even need soil: people place the bulb in a shallow bowl of water with pebbles, and it grows green leaves and sweet-smelling flowers. Each flower has white petals around a little golden cup. Because it blooms around the Chinese New Year, it is a favourite festival flower. Its bulb is poisonous, so it must never be eaten."),
    "Lotus_flower_": (
        "Lotus",
        "荷花又叫莲花，是莲科的多年生水生植物，生长在池塘和湖泊里。它的根状茎长在水底的淤泥里，就是我们吃的莲藕。荷叶又大又圆，表面有许多细小的突起和蜡质，水珠落在上面会滚来滚去，不会把叶子打湿。夏天，荷花开放，有粉红色的和白色的，清香阵阵。花谢以后结出莲蓬，里面藏着莲子。荷花从淤泥里长出来却干干净净，人们称赞它“出淤泥而不染”。",
        "小池塘，水清清，\n荷叶圆圆像绿伞，\n荷花姐姐露笑脸，\n青蛙跳上来唱歌。",
        "The lotus is a water plant that grows in ponds and lakes. Its thick stems, called lotus roots, creep through the mud at the bottom, and people cook them as a vegetable. Its big, round leaves stand above the water. They are covered with tiny bumps and wax, so water drops roll right off. In summer, pink or white flowers bloom, then turn into seed pods that look like showerheads, full of lotus seeds."),
    "Bush_lily_": (
        "Clivia",
        "君子兰是石蒜科的多年生草本植物，原产于非洲南部的森林里。在中国，吉林长春种得特别多，它是长春的市花。君子兰的叶子宽宽的、厚厚的，像一条条绿色的带子，整齐地向两边排开。冬末春初，从叶子中间抽出一根粗壮的花茎，顶上开出一大簇橙红色的喇叭形小花，非常喜庆。君子兰怕强光暴晒，喜欢放在明亮又没有直射阳光的地方。",
        "君子兰，叶儿宽，\n左右排队站两边，\n中间举起红灯笼，\n过年开花喜洋洋。",
        "Clivia is a plant from the shady forests of southern Africa. In China it is a popular house plant and the city flower of Changchun. Its wide, thick, shiny leaves grow in two neat rows, like a fan. In late winter or early spring, a strong flower stalk rises from the middle and opens into a ball of orange, trumpet-shaped flowers. Clivias like bright light but not strong, direct sunshine."),
    "tree_peony_": (
        "Tree Peony",
        "牡丹是芍药科的落叶灌木，原产于中国，已经有一千五百多年的栽培历史。牡丹的花朵又大又艳丽，花瓣一层又一层，有红、粉、白、黄、紫等许多颜色，雍容华贵，被人们称为“花中之王”和“国色天香”。河南洛阳和山东菏泽的牡丹最有名，每年四五月牡丹花开的时候，都会举办牡丹花会。牡丹的根皮叫“丹皮”，是一种中药。",
        "牡丹花，真富贵，\n花儿大大像彩球，\n红的粉的满园开，\n花中之王人人爱。",
        "The tree peony is a woody shrub from China, where gardeners have grown it for more than 1,500 years. In spring it opens huge, ruffled flowers with many layers of petals, in red, pink, white, yellow or purple. Because its flowers are so grand, people in China call it the 'king of flowers'. The cities of Luoyang and Heze are famous for their peony gardens and hold big peony festivals every spring."),
    "cactus_": (
        "Cactus",
        "仙人掌是仙人掌科植物，老家在美洲的沙漠和干旱地区。为了在缺水的地方生存，它的叶子变成了尖尖的刺，这样可以减少水分蒸发，还能保护自己不被动物吃掉。它的茎变得又肥又厚，能储存大量的水分，还能像叶子一样进行光合作用。仙人掌很耐旱，几个月不浇水也能活。别看它浑身是刺，它也会开出美丽的花朵，有的品种还能结出可以吃的果子呢。",
        "仙人掌，真勇敢，\n不怕太阳不怕旱，\n身上长满小尖刺，\n开朵小花笑眯眯。",
        "Cacti come from the deserts and dry lands of the Americas. To survive with very little water, a cactus has spines instead of leaves, which helps it lose less water and keeps hungry animals away. Its thick green stem stores water like a sponge and makes food from sunlight. A cactus can live for months without rain. Many cacti grow beautiful flowers, and some even make fruits that people can eat."),
    "chrysanthemum_": (
        "Chrysanthemum",
        "菊花是菊科的多年生草本植物，原产于中国，已经有三千多年的栽培历史，是中国十大名花之一。菊花在深秋开放，那时候很多花都谢了，它却不怕寒霜，开得五彩缤纷，所以人们赞美它坚强、高洁。菊花的品种有好几千种，花瓣有的细长弯曲，有的短短圆圆，颜色有黄、白、红、紫等。重阳节有赏菊的习俗，有些菊花还可以泡成菊花茶。",
        "秋风吹，菊花开，\n黄的白的一排排，\n不怕霜来不怕冷，\n笑着迎接重阳节。",
        "The chrysanthemum first grew in China, where people have grown it for about 3,000 years. It blooms in autumn, when many other flowers have finished, and it can stand cold, frosty nights. There are thousands of kinds. Their flowers are made of many petals, short and round or long and curly, in yellow, white, red or purple. In China, people admire chrysanthemums at the Double Ninth Festival and drink chrysanthemum tea."),
    "lavender_": (
        "Lavender",
        "薰衣草是唇形科的多年生小灌木，原产于地中海沿岸，喜欢阳光充足、干燥的地方。它的叶子细细长长的，是灰绿色的；夏天，一根根细长的花穗上开满了紫色的小花，远远望去就像一片紫色的海洋。薰衣草全株都有一股清新的香味，人们常把晒干的花做成香包，放在衣柜里让衣服香香的。它还能提炼精油，做成香皂。在中国，新疆伊犁种植的薰衣草最有名。",
        "薰衣草，紫花穗，\n一片一片像大海，\n风儿吹来香喷喷，\n蝴蝶蜜蜂飞过来。",
        "Lavender is a small shrub from the sunny, dry hills around the Mediterranean Sea. It has narrow, grey-green leaves. In summer, tall spikes of tiny purple flowers rise above the plant, and fields of lavender look like a purple sea. The whole plant has a fresh, sweet smell that bees love. People dry the flowers to fill little scented bags, and lavender oil is used in soap and perfume."),
    "tulip_": (
        "Tulip",
        "郁金香是百合科的多年生草本植物，长着像洋葱一样的鳞茎，原产于中亚和土耳其一带，后来成为荷兰最有名的花，荷兰也被称为“郁金香王国”。郁金香在春天开花，一根直直的花茎顶着一朵像酒杯一样的大花，有红、黄、白、紫、粉等各种颜色。秋天把鳞茎种进土里，经过一个寒冷的冬天，第二年春天就会开出美丽的花。",
        "郁金香，像酒杯，\n红的黄的排成队，\n春风一吹点点头，\n好像在说你好呀。",
        "Tulips grow from bulbs and first came from the mountains of Central Asia and Turkey. Later they became famous in the Netherlands, where huge fields of tulips bloom every spring. Each tulip has a straight stem with one big flower shaped like a cup, in red, yellow, pink, purple or white. Gardeners plant the bulbs in autumn, and the bulbs need a cold winter before they can flower in spring."),
    "wintersweet_": (
        "Wintersweet",
        "蜡梅是蜡梅科的落叶灌木，原产于中国。它和梅花不是一家，却都在寒冷的冬天开花。蜡梅开花的时候，叶子已经全部落光了，光秃秃的枝条上开满了黄色的小花，花瓣亮晶晶的，像是用蜡做成的，所以叫蜡梅。蜡梅的香气非常浓，在很远的地方都能闻到。下雪的时候，黄色的蜡梅衬着白雪，格外好看。它不怕冷，象征着坚强勇敢的品格。",
        "雪花飘，北风吹，\n蜡梅花儿枝头开，\n黄黄花瓣像蜡做，\n香香味道飘过来。",
        "Wintersweet is a shrub from China that flowers in the coldest part of winter. By then it has dropped all its leaves, so its bare branches are covered only with small yellow flowers. The petals look shiny, as if they were made of wax. The flowers have a strong, sweet smell that you can notice from far away. Seeing yellow wintersweet against white snow is one of the lovely sights of a Chinese winter."),
    "Lily_": (
        "Lily",
        "百合是百合科的多年生草本植物，地下有一个由许多肉质鳞片一层层抱在一起的鳞茎，“百片合成”，所以叫百合。百合的茎直直的，叶子细长，花朵很大，像一个个向外翻开的喇叭，有白色、粉色、橙色等，清香扑鼻。中国是百合的故乡之一。百合象征着“百年好合”，是人们喜爱的花。有些百合的鳞茎可以煮粥、炒菜。家里养猫的要注意，百合花对猫咪有毒。",
        "百合花，白又香，\n吹起喇叭响叮当，\n地下藏着小鳞茎，\n一瓣一瓣抱成团。",
        "Lilies grow from bulbs made of many thick scales wrapped around each other. China is one of the homelands of wild lilies. A lily has a tall, straight stem with narrow leaves and big flowers shaped like trumpets, often with six petals that curl outwards. They can be white, pink, orange or spotted, and many smell very sweet. The bulbs of some lilies are eaten in Chinese cooking, but lilies are poisonous to cats."),
    "corn_": (
        "Corn",
        "玉米是禾本科的一年生草本植物，原产于墨西哥和中美洲，明朝时传入中国，现在是世界上产量最大的粮食作物之一。玉米秆又粗又高，可以长到两三米高。它的雄花长在秆顶上，像一把穗子；雌花长在叶子和秆中间，就是长出须须的玉米棒子。风把花粉吹到玉米须上，玉米粒就一粒一粒长出来了。玉米可以煮着吃、做玉米面，还能做饲料和燃料呢。",
        "玉米秆，高又高，\n怀里抱着胖宝宝，\n宝宝长着红胡子，\n剥开一看金灿灿。",
        "Corn, also called maize, was first grown in Mexico about 9,000 years ago. Today it is one of the most important grain crops in the world. Corn plants are tall grasses that can grow taller than a grown-up. The tassel at the top makes pollen, and the wind carries it to the silky threads of the ears below. Each thread helps one kernel grow. We eat corn on the cob, popcorn and cornflakes."),
    "soybean_": (
        "Soybean",
        "大豆是豆科的一年生草本植物，原产于中国，已经有五千多年的种植历史，古时候叫“菽”。大豆的叶子由三片小叶组成，开紫色或白色的小花，结出的豆荚上长满细细的绒毛，每个豆荚里有两三粒豆子。大豆的根上长着许多小根瘤，里面住着根瘤菌，能把空气中的氮变成肥料，让土地更肥沃。大豆营养丰富，可以做豆腐、豆浆、酱油和豆油。",
        "小豆荚，毛茸茸，\n里面睡着豆宝宝，\n做成豆浆和豆腐，\n香香甜甜营养好。",
        "Soybeans were first grown in China about 5,000 years ago. The plant has leaves made of three leaflets and small purple or white flowers. Its fuzzy pods hold two to four beans each. Tiny bumps on its roots are home to helpful bacteria that take nitrogen from the air and turn it into natural fertilizer for the soil. Soybeans are made into tofu, soy milk, soy sauce and cooking oil."),
    "peanut_": (
        "Peanut",
        "花生又叫落花生，是豆科的一年生草本植物，原产于南美洲。花生有一个奇妙的本领：它在地面上开出黄色的小花，花谢以后，花下面的柄会伸长，变成一根“果针”扎进土里，然后在泥土里结出花生果。因为“花落在地，结果在土”，所以叫落花生。花生的壳是黄白色的，上面有网状的纹路，里面有两三粒花生米，外面包着红色的种皮。花生可以炒着吃、煮着吃，还能榨花生油。",
        "麻屋子，红帐子，\n里面住着白胖子，\n花儿开在地面上，\n果子藏在泥土里。",
        "Peanuts come from South America. The plant has a surprising trick: it flowers above the ground, but its fruits grow underground! After a small yellow flower fades, a stalk called a peg grows down and pushes into the soil, and a peanut pod forms at its tip. Each pod holds one to three seeds covered in thin red skins. Peanuts are roasted, boiled, made into peanut butter and pressed for oil."),
    "wheat_": (
        "Wheat",
        "小麦是禾本科的草本植物，原产于西亚的“新月沃地”，是世界上种植最广的粮食作物之一，在中国北方种得特别多。冬小麦在秋天播种，麦苗盖着白雪过冬，第二年春天返青拔节，初夏就成熟了，田野里金黄一片，麦穗沉甸甸的，上面还长着长长的麦芒。把麦粒磨成面粉，就能做成馒头、面条、包子和面包。",
        "小麦苗，绿油油，\n盖着雪被睡一冬，\n春天醒来长个子，\n夏天麦穗金灿灿。",
        "Wheat was first grown about 10,000 years ago in the Fertile Crescent of western Asia. It is now grown across the world, and in China mostly in the north. Winter wheat is sown in autumn, and its green shoots stay under the snow all winter. In spring it grows tall, and by early summer the fields turn golden. Each ear holds many grains with long, whiskery bristles. Flour made from wheat gives us bread, noodles and dumplings."),
    "rice_": (
        "Rice",
        "水稻是禾本科的一年生草本植物，中国是最早种植水稻的国家之一，已经有一万年左右的历史。水稻喜欢温暖潮湿的环境，长在灌满水的稻田里。农民伯伯先在秧田里育出秧苗，再把秧苗一棵一棵插到水田里。秋天，稻穗成熟了，金黄色的稻谷压弯了稻秆。稻谷去掉外壳就是大米，世界上一半以上的人都以大米为主食。中国的袁隆平爷爷培育出了杂交水稻，让更多的人吃饱了饭。",
        "水稻田，水汪汪，\n小小秧苗排成行，\n秋天稻穗弯弯腰，\n粒粒大米香又香。",
        "Rice was first farmed in China around 9,000 to 10,000 years ago. It grows best where it is warm and wet, often in flooded fields called paddies. Farmers grow young seedlings first and then plant them out in neat rows in the water. In autumn the heavy golden grains make the stalks bend over. After the husks are removed, we have rice. More than half the people on Earth eat rice every day."),
    "broomcorn_": (
        "Sorghum",
        "高粱是禾本科的一年生草本植物，原产于非洲，在中国已经种植了很久，东北和华北都是高粱的产区。高粱秆长得又高又直，比大人还高，叶子像玉米叶一样又长又宽。到了秋天，秆顶上的穗子成熟了，一粒粒高粱米红彤彤的，远远望去像一片红色的海洋。高粱很耐旱，可以做成高粱米饭和高粱面，还能酿醋、酿酒，有的高粱穗子还能扎成扫帚。",
        "红高粱，个儿高，\n顶着红穗点点头，\n秋风吹来沙沙响，\n一片红霞真好看。",
        "Sorghum is a tall grain crop that first came from Africa. It is grown in many dry places around the world, including northern China. Its stalks can grow much taller than an adult, with long, wide leaves like corn. In autumn, the big heads of grain at the top turn red or brown. Sorghum does well even when there is little rain. Its grains are eaten, fed to animals and used to make vinegar, and some kinds are made into brooms."),
    "ormosia_": (
        "Azuki Bean",
        "红小豆又叫赤豆、红豆，是豆科的一年生草本植物，原产于东亚，在中国已经种了两千多年。红小豆的叶子由三片小叶组成，开黄色的小花，结出细长的豆荚，每个豆荚里有好几粒暗红色的小豆子。红小豆和大豆一样，根上也有根瘤，能让土地变肥。红小豆可以煮红豆粥、做红豆汤，还能做成豆沙，包在月饼、粽子和汤圆里，甜甜的真好吃。",
        "红小豆，圆溜溜，\n藏在豆荚排排坐，\n熬成一锅红豆粥，\n甜甜暖暖喝个够。",
        "The azuki bean is a small red bean first grown in East Asia, and farmers in China have grown it for more than 2,000 years. The plant has leaves made of three leaflets and small yellow flowers. Its long, thin pods each hold several dark red beans. Like other beans, it has root nodules that make the soil richer. Azuki beans are cooked into sweet soups and porridge, and mashed into red bean paste for buns and mooncakes."),
    "sesame_": (
        "Sesame",
        "芝麻是胡麻科的一年生草本植物，原产于非洲和印度，相传是汉代张骞从西域带回中国的，古时候叫“胡麻”。芝麻秆直直的，叶腋里开出白色或淡紫色、像小钟一样的花。芝麻开花是从下往上一节一节开的，所以人们常说“芝麻开花节节高”，比喻生活越来越好。花谢后结出长方形的蒴果，里面装满了小小的芝麻粒，有白芝麻和黑芝麻。芝麻可以榨香油、做芝麻酱。",
        "芝麻秆，直又高，\n开花节节往上跑，\n小小芝麻粒儿多，\n榨成香油香又香。",
        "Sesame is one of the oldest oil crops in the world. It first grew in Africa and India and came to China more than 2,000 years ago. The plant has a straight stem, and its bell-shaped white or pale purple flowers open one after another from the bottom to the top. Each flower turns into a pod full of tiny seeds, which can be white or black. Sesame seeds are pressed into fragrant oil or ground into a paste."),
    "buckwheat_": (
        "Buckwheat",
        "荞麦是蓼科的一年生草本植物，原产于中国西南地区。它虽然名字里有个“麦”字，却和小麦不是一家。荞麦的茎常常是红色的，叶子像一颗心，开出一簇簇白色或淡粉色的小花，远看像一片雪。它的种子是三棱形的，外皮黑褐色。荞麦长得快，从播种到收获只要两三个月，而且耐寒耐旱，在高山和不太肥的土地上也能生长。荞麦可以做成荞麦面、荞麦饼，还能泡荞麦茶。",
        "红秆子，绿叶子，\n开出白花一片片，\n结出黑色三角籽，\n做成面条香又香。",
        "Despite its name, buckwheat is not a kind of wheat and not even a grass. It first grew in southwestern China. The plant has reddish stems, heart-shaped leaves and clusters of tiny white or pink flowers that bees love. Its dark brown seeds have three sharp corners. Buckwheat grows fast, often ready in less than three months, even in cold mountains and poor soil. It is made into noodles, pancakes and tea."),
    "cotton_": (
        "Cotton",
        "棉花是锦葵科的植物，在中国已经种了一千多年，新疆是中国最大的产棉区。棉花的花刚开时是乳白色的，后来慢慢变成粉红色、紫红色，一株棉花上能同时看到不同颜色的花。花谢以后结出桃子一样的棉铃，叫“棉桃”。棉桃成熟后会裂开，吐出一团团雪白的棉絮，其实那是长在种子上的纤维。棉絮可以纺成棉线，织成柔软的棉布，做衣服、被子。棉籽还能榨油呢。",
        "小棉桃，咧开嘴，\n吐出白云一朵朵，\n织成棉布做新衣，\n穿在身上暖和和。",
        "Cotton is a shrubby plant related to the hibiscus. Its flowers open creamy white and turn pink or red the next day. After a flower fades, a green pod called a boll grows in its place. When the boll is ripe, it splits open and shows fluffy white cotton, which is made of soft fibres growing on the seeds. The fibres are spun into thread and woven into cloth for our clothes, towels and sheets."),
    "millet_": (
        "Foxtail Millet",
        "小米是谷子去掉外壳后的米粒。谷子古时候叫“粟”，是禾本科的一年生草本植物，原产于中国北方，已经有八千多年的种植历史，是中国古代最重要的粮食之一。谷子很耐旱，它的穗子长长的，毛茸茸的，像狗尾巴一样，成熟的时候沉甸甸地垂下头来。一个谷穗上有几千粒小米。小米可以熬小米粥，黄澄澄的，又香又有营养。",
        "小谷子，弯下腰，\n毛毛穗子像尾巴，\n打下金色小米粒，\n熬碗米粥香喷喷。",
        "Millet is a small grain that people have grown in northern China for about 8,000 years, longer than almost any other crop there. The kind called foxtail millet has long, fuzzy heads that look like a fox's tail and bend down when they are heavy with grain. Each head holds thousands of tiny yellow grains. Millet grows well in dry places. In China, warm millet porridge is a popular breakfast."),
    "sweet_potato_": (
        "Sweet Potato",
        "红薯又叫番薯、地瓜，是旋花科的蔓生植物，原产于美洲，明朝时传入中国。它的藤蔓在地上爬得很长，叶子是心形的，也会开出像牵牛花一样的喇叭形小花，因为它们是亲戚。我们吃的红薯是它长在地下的块根，外皮有红色、紫色和黄色的，里面的肉有白、黄、红、紫等颜色。红薯很容易种，产量又高，可以蒸、煮、烤，冬天街头的烤红薯又香又甜。红薯的嫩叶也能当蔬菜吃呢。",
        "红薯藤，满地爬，\n开出喇叭小紫花，\n挖开泥土找一找，\n红红地瓜一大把。",
        "The sweet potato comes from Central and South America and came to China about 400 years ago. It is a creeping vine with heart-shaped leaves, and its flowers look like morning glories because the two plants are relatives. The part we eat is a swollen root that grows underground. Sweet potatoes can have red, purple or yellow skin and white, orange or purple flesh. Roasted sweet potatoes are a favourite winter snack."),
    "cole_": (
        "Rapeseed",
        "油菜是十字花科的草本植物，它的种子可以榨油，所以叫油菜。在中国南方，油菜常常秋天播种，第二年春天开花。春天，一望无际的田野里开满了金黄色的油菜花，十分壮观，引来许多蜜蜂采蜜，油菜花蜜是常见的蜂蜜。花谢以后，结出一根根细长的角果，里面排着许多小小的黑褐色种子，用它们榨出来的就是菜籽油。油菜的嫩茎叶也可以当蔬菜吃。",
        "油菜花，黄灿灿，\n蜜蜂嗡嗡来采蜜，\n结出角果小籽多，\n榨出香油炒菜香。",
        "Rapeseed is a relative of cabbage that farmers grow for its seeds, which are pressed to make cooking oil. In many parts of China, it is sown in autumn and flowers in spring, turning whole valleys bright yellow. Bees visit the flowers to collect nectar and make honey. After flowering, the plant grows long, thin pods full of tiny dark seeds. Its young leaves and stems can also be cooked as a vegetable."),
    "pepper_": (
        "Sichuan Pepper",
        "花椒是芸香科的落叶灌木或小乔木，原产于中国，四川、陕西、甘肃等地都出产花椒，已经有两千多年的栽培历史。花椒树的枝干上长着尖刺，叶子是由许多小叶组成的羽状复叶，有一股特别的香味。夏秋季节，果实成熟了，一簇簇红红的小圆粒挂满枝头，果皮上有许多小疙瘩。花椒的果皮是重要的调味品，吃起来麻麻的，川菜“麻辣”里的“麻”就来自花椒。",
        "小花椒，红又圆，\n一串一串挂树间，\n放进菜里香又麻，\n麻得舌头跳起舞。",
        "Sichuan pepper is not a real pepper. It is the fruit of a small, prickly tree of the citrus family that grows in China. Its leaves are made of many small leaflets and smell fragrant. In late summer and autumn, clusters of tiny round red fruits ripen on the branches. The dried husks are a famous spice in Sichuan cooking. They cause a funny tingling, numbing feeling on your tongue."),
    "caraway_": (
        "Coriander",
        "香菜的学名叫芫荽，是伞形科的一年生草本植物，原产于地中海沿岸，相传是汉代张骞出使西域时带回中国的，所以古时候也叫“胡荽”。香菜的叶子又小又嫩，边缘有许多缺刻，全株有一股浓浓的特殊香味。夏天开出一簇簇白色或淡紫色的小花，像一把把小伞。香菜常常用来给汤和凉菜调味，有的人特别爱吃，也有人一点儿也不喜欢它的味道。",
        "小香菜，个儿小，\n绿绿叶子香味好，\n撒在汤里添香味，\n有人爱来有人逃。",
        "Coriander is a leafy herb from the lands around the Mediterranean Sea. Its bright green leaves, also called cilantro, have a strong, fresh smell. People sprinkle them on soups, noodles and salads. In summer, the plant grows small white or pale purple flowers arranged like tiny umbrellas. Later come round seeds that are used as a spice. Some people love the taste of coriander leaves, while others think they taste like soap!"),
    "Matrimony_vine_": (
        "Wolfberry",
        "枸杞是茄科的落叶灌木，它的枝条细长，常常弯弯地垂下来，枝上长着短刺，叶子细长。枸杞开淡紫色的小花，结出的果实椭圆形，鲜红鲜红的，像一颗颗红宝石，叫枸杞子。宁夏出产的枸杞最有名，晒干的枸杞可以泡茶、煲汤、煮粥，是一种常见的食材和中药材。枸杞的嫩叶叫枸杞头，也能当蔬菜吃。枸杞很耐旱，在干旱的地方也能长得很好。",
        "小枸杞，红彤彤，\n挂在枝头像灯笼，\n泡进茶里甜丝丝，\n爷爷奶奶都爱喝。",
        "The wolfberry, also called goji, is a shrub of the nightshade family, like tomatoes and potatoes. Its long, thin branches often arch and hang down, and some have small thorns. It has little purple flowers, followed by bright red, oval berries. The best-known goji berries come from Ningxia in China. People dry them and add them to tea, soup and porridge, and the young leaves can be cooked as a vegetable."),
    "fennel_": (
        "Fennel",
        "小茴香是伞形科的多年生草本植物，原产于地中海沿岸。它的叶子分裂成许多细细的丝，像一团绿色的羽毛，全株有一股特别的香味。夏天，茎顶上开出许多金黄色的小花，排成一把把小伞的样子。花谢后结出细小的长圆形果实，晒干后就是调料小茴香，炖肉、做卤菜时放一点，能去腥增香。小茴香的嫩茎叶叫茴香菜，可以包饺子，味道很特别。",
        "小茴香，细又长，\n羽毛叶子绿汪汪，\n开出一把小黄伞，\n包成饺子喷喷香。",
        "Fennel is a tall herb from the lands around the Mediterranean Sea. Its leaves are split into fine threads that look like soft green feathers, and the whole plant smells a little like liquorice. In summer, it grows flat clusters of tiny yellow flowers shaped like umbrellas. The small seeds are dried and used as a spice. In northern China, people chop fennel leaves and use them to fill dumplings."),
    "scallion_": (
        "Welsh Onion",
        "大葱是石蒜科葱属的多年生草本植物，原产于中国西部，已经有三千多年的栽培历史，北方人特别爱吃。大葱的叶子是圆筒形的，里面是空心的；下面洁白粗壮的“葱白”是由叶鞘一层层包在一起形成的，农民会在葱的周围培土，让葱白长得又长又白。山东章丘的大葱最有名，能长到一人多高。大葱可以生吃、炒菜，做菜时放一点葱花，香味就出来了。",
        "大葱长，大葱白，\n绿色辫子头上戴，\n葱花撒进锅里面，\n香香味道飘出来。",
        "The Welsh onion, or scallion, comes from China, where it has been grown for thousands of years. Its hollow green leaves are shaped like tubes. At the bottom, layers of leaf bases wrap together into a long white stalk. Farmers heap soil around the stems to keep them white and tender. In Zhangqiu in Shandong, some grow taller than a person! Chopped scallions add a fresh, tasty smell to many dishes."),
    "pimiento_": (
        "Chili Pepper",
        "辣椒是茄科辣椒属的植物，原产于中美洲和南美洲，明朝末年才传入中国，现在却成了中国人最爱的调味品之一，四川、湖南、贵州的人尤其爱吃辣。辣椒开白色的小花，结出的果实长长尖尖的，刚长出来是绿色的，成熟后变成红色。辣椒的辣味来自一种叫辣椒素的物质，它其实不是一种味道，而是让舌头感到“热辣辣”的刺激。辣椒可以做辣椒酱、辣椒油，还能晒成干辣椒。",
        "红辣椒，尖又长，\n挂在枝头像鞭炮，\n尝一口，辣辣辣，\n辣得小嘴哈哈哈。",
        "Chili peppers come from Central and South America and reached China about 400 years ago. Today they are loved in Sichuan, Hunan and many other places. The plant has small white flowers and long, pointed fruits that turn from green to bright red. Their hot taste comes from a substance called capsaicin, which makes your mouth feel as if it is burning, even though it isn't. Chilies are dried, ground into powder or made into sauce."),
    "garlic_": (
        "Garlic",
        "大蒜是石蒜科葱属的多年生草本植物，原产于中亚一带，相传是汉代张骞出使西域时带回中国的。我们吃的蒜头是长在地下的鳞茎，由好几瓣蒜瓣抱在一起，外面包着白色或带紫色的薄皮。种大蒜不用种子，只要把一瓣蒜瓣尖头朝上插进土里，就能长出蒜苗，再长出一个新蒜头。大蒜的气味很冲，因为它含有大蒜素，能杀灭很多细菌。蒜苗、蒜薹和蒜头都能吃。",
        "小蒜瓣，兄弟多，\n围着柱子抱成团，\n穿着白衣不分家，\n一个一个挤着坐。",
        "Garlic first grew in Central Asia and was brought to China more than 2,000 years ago. The part we eat is the bulb, which grows underground and is made of several cloves wrapped in thin, papery white or purple skin. To grow garlic, you don't need seeds: just plant one clove, pointy end up, and it grows into a new bulb. Garlic has a strong smell, and its young shoots and flower stalks can be eaten too."),
    "ginger_": (
        "Ginger",
        "生姜是姜科的多年生草本植物，原产于亚洲热带地区，在中国已经种了两千多年。姜的地上部分是一根根像芦苇一样的茎，叶子细长，排成两列。我们吃的姜是它长在地下的根状茎，一块一块连在一起，像一只胖胖的手掌，外皮淡黄色，里面的肉黄黄的，有一股辛辣的香味。做菜的时候放几片姜，能去除鱼和肉的腥味。感冒着凉的时候，喝一碗热热的姜汤，身体就暖和了。",
        "老生姜，黄又胖，\n疙疙瘩瘩像手掌，\n煮碗姜汤喝下去，\n浑身上下暖洋洋。",
        "Ginger comes from the warm, tropical parts of Asia, and people in China have grown it for more than 2,000 years. Above the ground, it has reed-like stems with long, narrow leaves. The part we use is the rhizome, a knobby underground stem that looks a bit like a fat hand with many fingers. It has a hot, spicy taste. Ginger is used in cooking, and a hot cup of ginger tea warms you up on a cold day."),
}
